/*
 * Sends each log line to the console and the attached sinks. Log::write escapes control characters
 * before taking the lock, then does all output under it. The same recursive mutex covers the sink
 * list, the console switch and the console logger, so changes to them cannot fall in the middle of
 * a line.
 */
#include "engine/services/Log.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {
// Read and changed under guard().
bool consoleEnabled = true;

// Start-up prepares some things on worker threads, and any of them may log: one line at a time,
// and never while the list of sinks changes. Recursive, so that a sink may itself log.
std::recursive_mutex& guard() {
    // Built on first use, so logging works even while other static objects are still being set up.
    static std::recursive_mutex mutex;
    return mutex;
}

// Kept out of spdlog's registry, so that renaming it never clashes with a name taken before.
std::unique_ptr<spdlog::logger> makeConsole(std::string_view name) {
    // The _st sink does no locking of its own and relies on guard() being held.
    return std::make_unique<spdlog::logger>(
        std::string(name), std::make_shared<spdlog::sinks::stderr_color_sink_st>());
}

std::unique_ptr<spdlog::logger>& consoleSlot() {
    static std::unique_ptr<spdlog::logger> logger = makeConsole("game");
    return logger;
}

spdlog::logger& console() {
    return *consoleSlot();
}
}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enum.
    return "info";
}

std::vector<LogSink*>& Log::sinks() {
    static std::vector<LogSink*> list;
    return list;
}

// Bytes from 0x80 up pass unchanged, so UTF-8 text survives.
std::string Log::printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            // Room for the backslash, the x, two hex digits and the closing null.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    return out;
}

void Log::write(LogLevel level, std::string_view raw) {
    const bool plain = std::all_of(raw.begin(), raw.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
    });
    // Ordinary lines skip the copy. The string is a local of its own because the view below may
    // point into it.
    const std::string escaped = plain ? std::string() : printable(raw);
    const std::string_view text = plain ? raw : std::string_view(escaped);
    const std::lock_guard lock(guard());
    if (consoleEnabled) {
        switch (level) {
            case LogLevel::Info:
                // Passed as an argument, so braces in the text are not read as a format.
                console().info("{}", text);
                break;
            case LogLevel::Warning:
                console().warn("{}", text);
                break;
            case LogLevel::Error:
                console().error("{}", text);
                break;
        }
    }
    // The view lasts only for this call, so a sink that keeps the text must copy it. A sink must
    // not add or remove sinks here, as that would upset the loop.
    for (LogSink* sink : sinks()) sink->write(level, text);
}

void Log::addSink(LogSink& sink) {
    const std::lock_guard lock(guard());
    // Only the address is kept, so a sink must be removed before it is destroyed. One added twice
    // gets each line twice, and removeSink drops both entries.
    sinks().push_back(&sink);
}

void Log::removeSink(LogSink& sink) {
    const std::lock_guard lock(guard());
    auto& list = sinks();
    list.erase(std::remove(list.begin(), list.end(), &sink), list.end());
}

void Log::setConsoleEnabled(bool enabled) {
    const std::lock_guard lock(guard());
    consoleEnabled = enabled;
}

void Log::setName(std::string_view name) {
    const std::lock_guard lock(guard());
    consoleSlot() = makeConsole(name);
}

bool LogRecorder::contains(LogLevel level, std::string_view text) const {
    // Lines are stored as sinks receive them, so search for the escaped form of a control
    // character.
    return std::any_of(lines.begin(), lines.end(), [&](const Line& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    });
}

}  // namespace engine

#include "engine/services/Log.h"

#include <algorithm>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {
bool consoleEnabled = true;

spdlog::logger& console() {
    static auto logger = spdlog::stderr_color_st("orbkart");
    return *logger;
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
    return "info";
}

std::vector<LogSink*>& Log::sinks() {
    static std::vector<LogSink*> list;
    return list;
}

void Log::write(LogLevel level, std::string_view text) {
    if (consoleEnabled) {
        switch (level) {
            case LogLevel::Info:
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
    for (LogSink* sink : sinks()) sink->write(level, text);
}

void Log::addSink(LogSink& sink) {
    sinks().push_back(&sink);
}

void Log::removeSink(LogSink& sink) {
    auto& list = sinks();
    list.erase(std::remove(list.begin(), list.end(), &sink), list.end());
}

void Log::setConsoleEnabled(bool enabled) {
    consoleEnabled = enabled;
}

bool LogRecorder::contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(), [&](const Line& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    });
}

}  // namespace engine

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* logLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view text) = 0;
};

// The game's log: every line goes to the console (unless muted) and to each attached sink, such
// as the trace. Any thread may log; lines are written one at a time.
class Log {
public:
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    // Marked rare, so that the compiler moves what only leads to them (building their text above
    // all) out of the code that runs every frame.
    [[gnu::cold]] static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    [[gnu::cold]] static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);
    // The text with its control characters escaped ("\\n", "\\x1b"), so that it stays one line and
    // cannot pass for another.
    static std::string printable(std::string_view text);

    static void addSink(LogSink& sink);
    static void removeSink(LogSink& sink);
    static void setConsoleEnabled(bool enabled);
    // The name console lines go by; the application gives its own at start-up.
    static void setName(std::string_view name);

private:
    static std::vector<LogSink*>& sinks();
};

// Attaches itself for its lifetime and keeps what it saw; for tests and tools.
class LogRecorder final : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogRecorder() { Log::addSink(*this); }
    ~LogRecorder() override { Log::removeSink(*this); }
    void write(LogLevel level, std::string_view text) override {
        lines.push_back({level, std::string(text)});
    }
    bool contains(LogLevel level, std::string_view text) const;
    std::vector<Line> lines;
};

}  // namespace engine

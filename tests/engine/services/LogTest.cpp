#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Log;
using engine::LogLevel;
using engine::LogRecorder;

// Start-up logs from worker threads while sinks come and go on the main one: every line reaches
// a sink that stays attached whole, and nothing is torn.
TEST(LogTest, LinesFromManyThreadsAllArriveWhileSinksComeAndGo) {
    constexpr int kThreads = 4;
    constexpr int kLines = 5000;
    Log::setConsoleEnabled(false);
    LogRecorder kept;
    {
        std::vector<std::thread> writers;
        for (int t = 0; t < kThreads; ++t) {
            writers.emplace_back([t] {
                const std::string text = "line from thread " + std::to_string(t);
                for (int i = 0; i < kLines; ++i) Log::info(text);
            });
        }
        for (int i = 0; i < 2000; ++i) {
            auto passing = std::make_unique<LogRecorder>();
            passing.reset();
        }
        for (std::thread& writer : writers) writer.join();
    }
    Log::setConsoleEnabled(true);
    ASSERT_EQ(kept.lines.size(), static_cast<std::size_t>(kThreads * kLines));
    for (const LogRecorder::Line& line : kept.lines) {
        ASSERT_EQ(line.level, LogLevel::Info);
        ASSERT_EQ(line.text.rfind("line from thread ", 0), 0u) << line.text;
    }
}

// Console lines carry the name the application gave, not one the engine chose.
TEST(LogTest, ConsoleLinesGoByTheNameTheApplicationGives) {
    testing::internal::CaptureStderr();
    Log::setName("probe-app");
    Log::warning("named line");
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("[probe-app]"), std::string::npos) << written;
    EXPECT_NE(written.find("named line"), std::string::npos) << written;
}

// A name read from outside (a file name, a saved key) cannot split a line or forge another.
TEST(LogTest, ControlCharactersReachEverySinkEscaped) {
    struct Case {
        std::string raw;
        std::string shown;
    };
    const Case cases[] = {
        {"plain text, kept as it is", "plain text, kept as it is"},
        {"a\n[error] forged", "a\\n[error] forged"},
        {"tab\tand\rreturn", "tab\\tand\\rreturn"},
        {std::string("nul\0bell\a\x1b[31m\x7f", 15), "nul\\x00bell\\x07\\x1b[31m\\x7f"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},  // text beyond ASCII is not control
    };
    Log::setConsoleEnabled(false);
    LogRecorder log;
    for (const Case& c : cases) Log::warning(c.raw);
    Log::setConsoleEnabled(true);
    ASSERT_EQ(log.lines.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(log.lines[i].text, cases[i].shown);
    }
}

}  // namespace

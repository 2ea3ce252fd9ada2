/*
 * Writes analytics events to a file in a temporary folder and reads them back, one JSON object per
 * line. The tests check that reopening appends, that a full file is moved aside so that one older
 * file is kept, and that a path which cannot be written makes report return false with a single
 * warning. A log recorder held by the fixture supplies the warnings to count.
 */
#include "engine/services/JsonLinesAnalytics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/services/Log.h"

namespace {

namespace fs = std::filesystem;

// A line that is not valid JSON makes parse throw, which fails the test. The ordered type keeps
// keys as written, so their order can be checked. A file that cannot be opened gives an empty
// list.
std::vector<nlohmann::ordered_json> linesOf(const fs::path& path) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

engine::AnalyticsEvent levelStarted(int level) {
    return {"level_started", {{"level", level}, {"content_type", "normal"}}};
}

class JsonLinesAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setConsoleEnabled(false);
        // The process id and the test's name keep runs at the same time out of each other's
        // folders. The folder is cleared first in case an earlier run stopped before its TearDown.
        dir_ = fs::temp_directory_path() /
               ("orbkart-analytics-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        engine::Log::setConsoleEnabled(true);
    }
    // Counts only warnings that mention the analytics file, so other log lines do not disturb the
    // result.
    int analyticsWarnings() const {
        int n = 0;
        for (const auto& line : log_.lines)
            n += line.level == engine::LogLevel::Warning &&
                 line.text.find("Analytics file") != std::string::npos;
        return n;
    }

    fs::path dir_;
    engine::LogRecorder log_;
};

TEST_F(JsonLinesAnalyticsTest, EachReportIsOneJsonLineWithItsParametersInOrder) {
    // The inner block destroys the first sink before the file is opened again, as when a program
    // ends and is started later.
    const fs::path path = dir_ / "data" / "analytics.jsonl";  // the folder is made on demand
    {
        engine::JsonLinesAnalytics sink(path);
        sink.report(levelStarted(3));
        sink.report({"app_activated", {}});
    }
    engine::JsonLinesAnalytics reopened(path);
    reopened.report(levelStarted(4));  // a later launch appends

    const auto lines = linesOf(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "level_started");
    EXPECT_EQ(lines[0]["parameters"]["level"], 3) << "a whole number stays a number";
    EXPECT_EQ(lines[0]["parameters"].begin().key(), "level");
    EXPECT_EQ(lines[0]["parameters"]["content_type"], "normal");
    EXPECT_TRUE(lines[0]["time"].is_number_integer());
    EXPECT_EQ(lines[1]["event"], "app_activated");
    EXPECT_TRUE(lines[1]["parameters"].empty());
    EXPECT_EQ(lines[2]["parameters"]["level"], 4);
    EXPECT_EQ(analyticsWarnings(), 0);
}

TEST_F(JsonLinesAnalyticsTest, RotatesAtTheSizeLimitKeepingOnePreviousFile) {
    const fs::path path = dir_ / "analytics.jsonl";
    const fs::path previous = engine::JsonLinesAnalytics::previousFileOf(path);
    constexpr std::uintmax_t kLimit = 400;
    // The file holds 390 characters and a newline, 391 bytes, so a report cannot fit below 400.
    // The unnamed stream closes at the end of the statement, before the sink opens the file. The
    // text is not JSON, so reading one valid line below shows that the report went to a new file.
    std::ofstream(path) << std::string(kLimit - 10, 'x') << "\n";  // a full file from before
    engine::JsonLinesAnalytics sink(path, kLimit);
    sink.report(levelStarted(0));
    ASSERT_TRUE(fs::exists(previous)) << "the full file was moved aside first";
    EXPECT_EQ(linesOf(path).size(), 1u);

    // These reports fill the file more than once, so the older file is itself replaced; otherwise
    // parsing it below would fail on the x characters.
    for (int level = 1; level < 40; ++level) {
        sink.report(levelStarted(level));
        EXPECT_LE(fs::file_size(path), kLimit);
    }
    const auto current = linesOf(path);
    const auto older = linesOf(previous);
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(older.empty());
    // The newest report, level 39, ends the current file, and the last level in the older file
    // comes directly before the first in the current one.
    EXPECT_EQ(current.back()["parameters"]["level"], 39);
    EXPECT_EQ(older.back()["parameters"]["level"].get<int>() + 1,
              current.front()["parameters"]["level"].get<int>())
        << "no report lost between the two files";
    EXPECT_FALSE(fs::exists(dir_ / "analytics.jsonl.2"));
    // Exactly two entries remain in the folder, whatever names further rotated files might have
    // had.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(JsonLinesAnalyticsTest, AnUnwritableFileWarnsOnceAndDropsReportsQuietly) {
    // A plain file where a folder is needed, so the path below it cannot be created.
    std::ofstream(dir_ / "a-file") << "not a folder";
    struct Case {
        const char* what;
        fs::path path;
    };
    fs::create_directories(dir_ / "a-folder");
    // Opened for writing, a FIFO would wait for a reader for ever.
    ASSERT_EQ(::mkfifo((dir_ / "a-fifo").c_str(), 0600), 0);
    for (const Case& c : {Case{"inside a file", dir_ / "a-file" / "analytics.jsonl"},
                          Case{"a folder in its place", dir_ / "a-folder"},
                          Case{"a FIFO in its place", dir_ / "a-fifo"}}) {
        SCOPED_TRACE(c.what);
        // The recorder lasts for the whole test, so it is emptied to count each case's warnings
        // from zero.
        log_.lines.clear();
        engine::JsonLinesAnalytics sink(c.path);
        // Every one of the five reports returns false, but only one warning may come from them.
        for (int level = 0; level < 5; ++level) EXPECT_FALSE(sink.report(levelStarted(level)));
        EXPECT_EQ(analyticsWarnings(), 1);
    }
}

}  // namespace

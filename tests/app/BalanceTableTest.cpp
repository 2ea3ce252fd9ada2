/*
 * Checks the balance table from its parts up to the whole command. The first tests stay in this
 * process: they read short hand-written traces into rows, list the levels, build the command line
 * of a child run and price purchased kart experience. The last two start the game binary through a
 * shell and judge its printed table and exit status. Text is split into lines and words there, so
 * column padding does not matter.
 */
#include "app/BalanceTable.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <ostream>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using app::BalanceTable;

// A trace and the row it must give. Time is counted from the frame that switched to Play, at 60
// frames a second: Play at frame 30 and Win at frame 420 make 390 frames, or 6.5 seconds.
struct TraceCase {
    std::string name;
    std::string trace;
    std::string outcome;
    float seconds;
    int walls;
    float finishDistance;
};

// The case's name stands for it where the test prints its parameter.
void PrintTo(const TraceCase& c, std::ostream* os) {
    *os << c.name;
}

class BalanceReadRunTest : public ::testing::TestWithParam<TraceCase> {};

// The trace is read from memory, so a case needs neither a file nor a child process.
TEST_P(BalanceReadRunTest, ReadsTheRowFromTheTrace) {
    const TraceCase& c = GetParam();
    std::istringstream trace(c.trace);
    const BalanceTable::Row row = BalanceTable::readRun(trace);
    EXPECT_EQ(row.outcome, c.outcome);
    EXPECT_FLOAT_EQ(row.seconds, c.seconds);
    EXPECT_EQ(row.walls, c.walls);
    EXPECT_FLOAT_EQ(row.finishDistance, c.finishDistance);
}

// The opening of a won run: two walls, a crash at 47.5, and Play to Win over 390 frames. The plain
// text line and the JSON array are there on purpose: the reader has to pass over both and still
// count the wall that follows them.
const std::string kRunStart =
    "{\"frame\":0,\"ev\":\"state\",\"to\":\"Pause\"}\n"
    "{\"frame\":30,\"ev\":\"state\",\"to\":\"Play\"}\n"
    "{\"frame\":200,\"ev\":\"wall\",\"row\":0,\"health\":0}\n"
    "not a trace line\n"
    "[1, 2]\n"
    "{\"frame\":260,\"ev\":\"wall\",\"row\":1,\"health\":0}\n"
    "{\"frame\":300,\"ev\":\"crash\",\"distance\":47.5}\n"
    "{\"frame\":420,\"ev\":\"state\",\"to\":\"Win\"}\n";
// Has neither walls_broken nor finish_distance, so a reader must fall back on the wall and crash
// events. Its frame, 570, is later than the Win at 420; a reader that timed the run to the summary
// would get 9 seconds instead of 6.5.
const std::string kPlainSummary =
    "{\"frame\":570,\"ev\":\"summary\",\"outcome\":\"win\",\"run_money\":140,"
    "\"credited_money\":154,\"kart_xp\":12.5,\"kart_index\":1}\n";

// The summary's own fields win over the events: 5 and 130.25 replace the 2 walls and 47.5 of the
// same opening. A run with no Win or Lose is timed to its last event, (240 - 60) / 60 = 3 seconds,
// and without a summary its outcome is "none". A run that never reached Play counts no time even
// though a Win is traced.
INSTANTIATE_TEST_SUITE_P(
    Cases, BalanceReadRunTest,
    ::testing::Values(TraceCase{"CountsWallEventsAndTakesTheCrashWithoutSummaryFields",
                                kRunStart + kPlainSummary, "win", 6.5f, 2, 47.5f},
                      TraceCase{"PrefersTheSummaryFieldsWhenThereAreAny",
                                kRunStart + "{\"frame\":570,\"ev\":\"summary\",\"outcome\":\"win\","
                                            "\"walls_broken\":5,\"finish_distance\":130.25}\n",
                                "win", 6.5f, 5, 130.25f},
                      TraceCase{"NoFinishRoadReadsZero",
                                "{\"frame\":30,\"ev\":\"state\",\"to\":\"Play\"}\n"
                                "{\"frame\":90,\"ev\":\"state\",\"to\":\"Lose\"}\n"
                                "{\"frame\":95,\"ev\":\"summary\",\"outcome\":\"lose\"}\n",
                                "lose", 1.0f, 0, 0.0f},
                      TraceCase{"AnUnfinishedRunCountsToItsLastFrame",
                                "{\"frame\":60,\"ev\":\"state\",\"to\":\"Play\"}\n"
                                "{\"frame\":240,\"ev\":\"shot\"}\n",
                                "none", 3.0f, 0, 0.0f},
                      TraceCase{"NeverStartedIsNoTime",
                                "{\"frame\":60,\"ev\":\"state\",\"to\":\"Win\"}\n", "none", 0.0f, 0,
                                0.0f}),
    [](const ::testing::TestParamInfo<TraceCase>& param) { return param.param.name; });

TEST(BalanceTableTest, ReadsMoneyExperienceAndKartFromTheSummary) {
    std::istringstream trace(kRunStart + kPlainSummary);
    const BalanceTable::Row row = BalanceTable::readRun(trace);
    EXPECT_FLOAT_EQ(row.money, 140.0f);
    EXPECT_FLOAT_EQ(row.credited, 154.0f);
    EXPECT_FLOAT_EQ(row.xp, 12.5f);
    EXPECT_EQ(row.kart, 1);
}

TEST(BalanceTableTest, LevelsComeFromTheStoredListOrTheGamesDefault) {
    app::Options options;
    EXPECT_EQ(BalanceTable::levelNames(options),
              (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    // The doubled comma leaves an empty entry, which must be dropped and not become a level with
    // no name.
    options.presets.push_back(app::PresetSetting{"levels", std::string("2,,5")});
    EXPECT_EQ(BalanceTable::levelNames(options), (std::vector<std::string>{"2", "5"}));
}

// The caller's options hold a level list, a level and a save path that would each spoil a child
// run if they were passed on, next to a frame limit and an EndCounter preset that must get through
// unchanged.
TEST(BalanceTableTest, EachRunGetsItsLevelItsUpgradesAndAPrivateSave) {
    app::Options options;
    options.savePath = "/home/player/settings.db";
    options.frames = 900;
    options.presets.push_back(app::PresetSetting{"levels", std::string("1,2")});
    options.presets.push_back(app::PresetSetting{"level", 4});
    options.presets.push_back(app::PresetSetting{"EndCounter", 3});
    const std::vector<std::string> args = BalanceTable::childArguments(
        "2", BalanceTable::states().back(), 50.0f, "/tmp/run.db", options);
    // Looks for an option directly followed by its value, so a value that belongs to another
    // option does not count. Writing the bound as i + 1 keeps an empty list from wrapping around
    // below zero.
    auto has = [&args](const std::string& a, const std::string& b) {
        for (std::size_t i = 0; i + 1 < args.size(); ++i) {
            if (args[i] == a && args[i + 1] == b) return true;
        }
        return false;
    };
    EXPECT_TRUE(has("--save", "/tmp/run.db"));
    EXPECT_EQ(std::find(args.begin(), args.end(), options.savePath), args.end());
    EXPECT_TRUE(has("--frames", "900"));
    EXPECT_TRUE(has("--set", "string:levels=2"));
    // The level preset is a zero-based place in the level list. The child's list holds just "2",
    // so its place is 0 whatever level the caller had set.
    EXPECT_TRUE(has("--set", "int:level=0"));
    // The caller's list and level must be gone altogether, not merely followed by the child's own,
    // so the result does not hang on which of two equal keys is applied last.
    EXPECT_FALSE(has("--set", "string:levels=1,2"));
    EXPECT_FALSE(has("--set", "int:level=4"));
    EXPECT_TRUE(has("--set", "int:EndCounter=3"));
    for (const char* id : {"KartUp", "Rate", "Bullet", "Income"})
        EXPECT_TRUE(has("--set", std::string("int:Inc") + id + "Level=10")) << id;
    EXPECT_TRUE(has("--set", "float:CurrentKartXP=50.000000"));
}

// With no experience to give, the preset is left out entirely and not passed as zero.
TEST(BalanceTableTest, AFreshStateStartsWithoutKartExperience) {
    const std::vector<std::string> args = BalanceTable::childArguments(
        "1", BalanceTable::states().front(), 0.0f, "/tmp/run.db", app::Options());
    for (const std::string& arg : args)
        EXPECT_EQ(arg.find("CurrentKartXP"), std::string::npos) << arg;
}

// Each purchase adds a fifth of the step under way, so five fill the first step exactly and the
// next five are priced on the second; past the last step nothing more is given.
TEST(BalanceTableTest, PurchasedKartExperienceFollowsTheStepsOneBuyAtATime) {
    const std::vector<float> steps{20, 30};
    // With steps of 20 and 30, a purchase is worth 4 in the first step and 6 in the second. Six
    // purchases therefore give 5 * 4 + 6 = 26, ten give 20 + 30 = 50, and fourteen still give 50.
    const struct {
        int purchases;
        float xp;
    } cases[] = {{0, 0}, {1, 4}, {5, 20}, {6, 26}, {10, 50}, {14, 50}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(BalanceTable::purchasedKartXp(c.purchases, steps), c.xp) << c.purchases;
    EXPECT_FLOAT_EQ(BalanceTable::purchasedKartXp(3, {}), 0.0f);
}

// A newline at the very end adds no empty last entry, so the count is the number of printed lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

// An empty cell would vanish here and leave the row short, which is why callers check the number
// of words before they use a column.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string word;
    while (in >> word) out.push_back(word);
    return out;
}

// Runs the game binary; its standard output, and the exit status in `status`.
std::string runGame(const std::string& args, int& status) {
    // The text goes through a shell, so arguments need shell quoting. Standard error is joined to
    // standard output, which lets a test look for a message whichever stream carried it.
    FILE* pipe = ::popen((std::string(ORBKART_BINARY) + " " + args + " 2>&1").c_str(), "r");
    std::string out;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    // Closing the pipe waits for the child and yields its wait status, not its exit code. If the
    // pipe never opened or the shell did not exit normally, the status becomes -1, which no real
    // exit code equals.
    const int raw = pipe ? ::pclose(pipe) : -1;
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

TEST(BalanceTableRunTest, PlaysEachStateOfTheChosenLevelsAndLeavesTheUserSaveAlone) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time from sharing this path.
    const fs::path userSave =
        fs::temp_directory_path() / ("orbkart-balance-user-" + std::to_string(::getpid()) + ".db");
    int status = -1;
    const std::string out = runGame(
        "--headless --balance --seed 5 --frames 1800 --set "
        "string:levels=1,2 --save " +
            userSave.string(),
        status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_FALSE(fs::exists(userSave)) << "the table never writes the user's save";
    const std::vector<std::string> table = lines(out);
    // One heading and two levels with three upgrade states each: 1 + 2 * 3 = 7.
    ASSERT_EQ(table.size(), 7u) << out;
    EXPECT_EQ(words(table[0]),
              (std::vector<std::string>{"level", "upgrades", "outcome", "seconds", "money",
                                        "credited", "xp", "kart", "walls", "finish"}));
    const std::vector<std::pair<std::string, std::string>> expected{
        {"1", "fresh"}, {"1", "5"}, {"1", "10"}, {"2", "fresh"}, {"2", "5"}, {"2", "10"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::vector<std::string> row = words(table[i + 1]);
        // Stops here on a short row, because the columns below are indexed without another check.
        ASSERT_EQ(row.size(), 10u) << table[i + 1];
        EXPECT_EQ(row[0], expected[i].first);
        EXPECT_EQ(row[1], expected[i].second);
        EXPECT_TRUE(row[2] == "win" || row[2] == "lose" || row[2] == "none") << table[i + 1];
        const float seconds = std::stof(row[3]);
        EXPECT_GT(seconds, 0.0f) << "the autoplay driver pressed Start";
        EXPECT_LE(seconds, 30.0f) << "no run plays past its 1800 frames";
        // From money to finish, each cell has to read as a number and must not be negative.
        for (std::size_t column = 4; column < row.size(); ++column)
            EXPECT_GE(std::stof(row[column]), 0.0f) << table[i + 1];
    }
}

TEST(BalanceTableRunTest, NeedsHeadlessMode) {
    int status = -1;
    const std::string out = runGame("--balance", status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(out.find("--balance needs --headless"), std::string::npos) << out;
}

}  // namespace

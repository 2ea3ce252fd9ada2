#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ProcessRun {
    int status = -1;
    std::vector<nlohmann::json> events;  // stdout lines that are JSON
    std::string output;                  // everything on stdout
    std::string errors;                  // stderr
    std::vector<nlohmann::json> named(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events) {
            if (e.value("ev", "") == ev) out.push_back(e);
        }
        return out;
    }
};

class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("orbkart-run-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string file(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        std::ofstream(p) << text;
        return p.string();
    }

    // Runs the game binary with a private save file unless the arguments name one.
    ProcessRun run(const std::string& args) {
        const std::string errPath = (dir_ / "stderr.txt").string();
        std::string command = std::string(ORBKART_BINARY) + " " + args;
        if (args.find("--save") == std::string::npos)
            command += " --save " + (dir_ / "settings.db").string();
        command += " 2>" + errPath;
        ProcessRun r;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return r;
        std::array<char, 4096> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
        const int raw = ::pclose(pipe);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::size_t start = 0;
        while (start < r.output.size()) {
            const std::size_t end = r.output.find('\n', start);
            const std::string line = r.output.substr(start, end - start);
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded()) r.events.push_back(j);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        std::ifstream err(errPath);
        r.errors.assign(std::istreambuf_iterator<char>(err), {});
        return r;
    }

    fs::path dir_;
};

TEST_F(HeadlessRunTest, StartPressedAtFrame30SwitchesToPlayAndSummarises) {
    const std::string input = file("start.jsonl", "{\"frame\": 30, \"press\": \"Start\"}\n");
    const ProcessRun r = run("--headless --frames 240 --seed 3 --input " + input + " --trace -");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto states = r.named("state");
    ASSERT_FALSE(states.empty()) << r.output;
    EXPECT_EQ(states.front()["to"], "Play");
    EXPECT_EQ(states.front()["frame"], 30);
    const auto summaries = r.named("summary");
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0]["seed"], 3);
    EXPECT_EQ(summaries[0]["frames"], 240);
    EXPECT_EQ(summaries[0]["level"], "1");
    EXPECT_GT(summaries[0]["distance"].get<double>(), 1.0) << "the kart drove";
}

TEST_F(HeadlessRunTest, SteeredRunFiresTheFrontOrbAtItsRateAndKeepsToTheRoad) {
    std::string script = "{\"frame\": 30, \"press\": \"Start\"}\n";
    for (int frame = 40; frame < 400; ++frame) {
        const int dx = (frame / 60) % 2 == 0 ? 40 : -40;  // hard drags, left and right in turn
        script += "{\"frame\": " + std::to_string(frame) +
                  ", \"touch\": {\"dx\": " + std::to_string(dx) + "}}\n";
    }
    script += "{\"frame\": 400, \"release\": true}\n";
    const ProcessRun r = run("--headless --frames 480 --seed 11 --input " +
                             file("steer.jsonl", script) + " --trace -");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto shots = r.named("shot");
    ASSERT_GE(shots.size(), 5u) << r.output;
    // Base rate 2 shots a second: 0.1 s launch + 0.5 s charge is 36 frames at 60 per second, within
    // a frame either way (the charge starts with the trigger frame's own increment).
    for (std::size_t i = 1; i < shots.size(); ++i) {
        const int gap = shots[i]["frame"].get<int>() - shots[i - 1]["frame"].get<int>();
        EXPECT_GE(gap, 35) << "shot " << i;
        EXPECT_LE(gap, 37) << "shot " << i;
    }
    for (const auto& shot : shots) {
        EXPECT_EQ(shot["element"], "Bullet");
        EXPECT_EQ(shot["value"], 1) << "a fresh install's orbs are worth Bullet level + 1";
    }
    const auto summary = r.named("summary");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_GT(summary[0]["widest_x"].get<double>(), 2.0) << "the drags steered the kart";
    EXPECT_LE(summary[0]["widest_x"].get<double>(), 4.0 + 1e-4) << "but never off the road";
}

TEST_F(HeadlessRunTest, StoredLevelListPicksTheNamedLevel) {
    const ProcessRun r =
        run("--headless --frames 5 --set string:levels=2,5 --set int:level=1 --trace -");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto scenes = r.named("scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["level"], "5");
}

TEST_F(HeadlessRunTest, LevelPastTheListDrawsOneAndReportsItsNumber) {
    const ProcessRun r = run("--headless --frames 5 --set int:level=7 --trace -");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto scenes = r.named("scene");
    ASSERT_EQ(scenes.size(), 1u);
    const std::string level = scenes[0]["level"];
    EXPECT_TRUE(level >= "1" && level <= "5" && level.size() == 1) << level;
    const auto reports = r.named("analytics");
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0]["report"], "started");
    EXPECT_EQ(reports[0]["level"], 8);
}

TEST_F(HeadlessRunTest, SavedSettingsOutliveTheProcess) {
    const std::string save = (dir_ / "keep.db").string();
    ASSERT_EQ(run("--headless --frames 2 --save " + save + " --set float:Currency=250").status, 0);
    const ProcessRun second = run("--headless --frames 2 --save " + save + " --trace -");
    ASSERT_EQ(second.status, 0) << second.errors;
    bool sawMoney = false;
    for (const auto& e : second.named("save")) {
        if (e["key"] == "Currency") sawMoney = e["value"] == 250;
    }
    EXPECT_TRUE(sawMoney) << "the counter re-saves the stored money at start:\n" << second.output;
}

TEST_F(HeadlessRunTest, BadCommandLinesExitWithCode2AndOneLine) {
    const std::string bad = file("bad.jsonl", "{\"frame\": 3, \"press\": \"Start\"}\nnot json\n");
    struct Case {
        std::string args;
        std::string says;  // a piece of the message
    };
    const std::vector<Case> cases = {
        {"--headless --no-such-flag", "no-such-flag"},
        {"--headless --input " + (dir_ / "missing.jsonl").string(), "missing.jsonl"},
        {"--headless --input " + bad, ":2:"},
        {"--headless --input " + dir_.string(), "cannot read input file"},
        {"--headless --input ''", "--input needs a file name"},
        {"--headless --save ''", "--save needs a file name"},
        {"--headless --trace ''", "--trace needs a file name"},
        {"--headless --trace /dev/full", "/dev/full"},
        {"--headless --input '" + (dir_ / "two\nlines").string() + "'", "two\\nlines"},
        {"--headless --set int:level=abc", "32-bit integer"},
        {"--headless --set colour:level=1", "int, float or string"},
        {"--headless --set int:Currency=5", "'Currency' as float"},
        {"--headless --set float:level=1", "'level' as int"},
        {"--headless --set float:IncRateLevel=1", "as int"},
        {"--headless --set int:IncRateCost=1", "as float"},
        {"--headless --set float:Currency=1e999", "float range"},
        {"--headless --set float:Currency=-1e39", "float range"},
        {"--headless --set float:Currency=1e-45", "float range"},
        {"--headless --set float:Currency=inf", "float range"},
        {"--headless --set float:Currency=-inf", "float range"},
        {"--headless --set float:Currency=nan", "float range"},
        {"--headless --frames 0", "frames"},
        {"--headless --trace " + (dir_ / "no" / "such" / "dir.jsonl").string(), "dir.jsonl"},
    };
    for (const Case& c : cases) {
        const ProcessRun r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << c.args << "\n"
                                                                         << r.errors;
        EXPECT_EQ(r.errors.rfind("orbkart: ", 0), 0u) << r.errors;
        EXPECT_NE(r.errors.find(c.says), std::string::npos) << c.args << "\n" << r.errors;
    }
}

TEST_F(HeadlessRunTest, GoodPresetsOfEveryTypeAreStoredAsGiven) {
    const ProcessRun r =
        run("--headless --frames 2 --set float:Currency=3.4e38 --set float:HighScoreZ=1.5e-38 "
            "--set int:HapticOn=0 --set string:levels=3 --set int:SomethingElse=7 --trace -");
    ASSERT_EQ(r.status, 0) << r.errors;
    std::map<std::string, nlohmann::json> saved;
    for (const auto& e : r.named("save")) saved.emplace(e["key"], e["value"]);
    EXPECT_FLOAT_EQ(saved["Currency"].get<float>(), 3.4e38f);
    EXPECT_FLOAT_EQ(saved["HighScoreZ"].get<float>(), 1.5e-38f);
    EXPECT_EQ(saved["HapticOn"], 0);
    EXPECT_EQ(saved["levels"], "3");
    EXPECT_EQ(saved["SomethingElse"], 7);
}

TEST_F(HeadlessRunTest, AWriteThatMeetsALockIsTracedAsSaveFailedAndNotAsSave) {
    const std::string save = (dir_ / "locked.db").string();
    ASSERT_EQ(run("--headless --frames 2 --save " + save + " --set float:Currency=40").status, 0);
    // Another program holds the store's write lock for the whole run.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(save.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const ProcessRun r = run("--headless --frames 2 --save " + save + " --trace -");
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(r.named("save").empty()) << r.output;
    const auto failed = r.named("save_failed");
    ASSERT_FALSE(failed.empty()) << r.output;
    EXPECT_EQ(failed[0]["key"], "Currency");
    EXPECT_EQ(failed[0]["reason"], "database is locked");
}

}  // namespace

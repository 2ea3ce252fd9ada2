/*
 * Runs the game binary as a separate process without a window and checks what it leaves behind:
 * exit status, error text, traced events and saved files. A test typically writes a script of
 * presses and drags into its own folder, passes it on the command line with a fixed seed, and
 * sends the trace to standard output. The fixture returns these as one ProcessRun, from which
 * events are picked by name. Exact frames, levels and prices can be expected because the seed and
 * the input are fixed.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/BinaryFixture.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ProcessRun;

// Gives the tests in this file a suite name of their own; starting the binary, writing input files
// and the folder dir_ come from the base fixture.
class HeadlessRunTest : public testing_support::BinaryFixture {};

// Starts the run at frame 30, then from frame 900 on offers the given presses every 30 frames, one
// control after the other: a press of a control that is not shown does nothing.
std::string pressesAfterTheRun(const std::vector<std::string>& controls) {
    // With Continue and Next the presses fall on frames 900, 910, 930, 940 and so on. Offering
    // them again and again spares the tests from knowing the frame on which the run ends. The
    // 10-frame spacing has room for three controls before the next round begins.
    std::string script = "{\"frame\": 30, \"press\": \"Start\"}\n";
    for (int frame = 900; frame < 3000; frame += 30) {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            script += "{\"frame\": " + std::to_string(frame + 10 * static_cast<int>(i)) +
                      ", \"press\": \"" + controls[i] + "\"}\n";
        }
    }
    return script;
}

// A scene event is traced for each level that is built, so this list shows the order in which
// levels were entered.
std::vector<std::string> levelsBuilt(const ProcessRun& r) {
    std::vector<std::string> levels;
    for (const auto& scene : r.named("scene")) levels.push_back(scene["level"]);
    return levels;
}

// Two scenes must be built: level 1, and level 2 after the two presses. The check on the first
// summary makes sure that the presses followed a win.
TEST_F(HeadlessRunTest, WonRunFollowedByContinueThenNextPlaysTheNextLevel) {
    const std::string input = file("next.jsonl", pressesAfterTheRun({"Continue", "Next"}));
    const ProcessRun r = run("--headless --frames 3000 --seed 3 --input " + input + " --trace -");
    ASSERT_EQ(r.status, 0) << r.errors;
    ASSERT_FALSE(r.named("summary").empty());
    EXPECT_EQ(r.named("summary")[0]["outcome"], "win");
    EXPECT_EQ(levelsBuilt(r), (std::vector<std::string>{"1", "2"}));
}

// Same seed and length as the test above with the Continue presses taken out, so Next alone must
// leave the game on level 1.
TEST_F(HeadlessRunTest, NextIsOnlyOfferedAfterContinue) {
    const std::string input = file("next.jsonl", pressesAfterTheRun({"Next"}));
    const ProcessRun r = run("--headless --frames 3000 --seed 3 --input " + input + " --trace -");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(levelsBuilt(r), (std::vector<std::string>{"1"}));
}

TEST_F(HeadlessRunTest, WonRunFollowedByReplayPlaysTheSameLevel) {
    const std::string input = file("replay.jsonl", pressesAfterTheRun({"Replay"}));
    const ProcessRun r = run("--headless --frames 3000 --seed 3 --input " + input + " --trace -");
    ASSERT_EQ(r.status, 0) << r.errors;
    ASSERT_FALSE(r.named("summary").empty());
    EXPECT_EQ(r.named("summary")[0]["outcome"], "win");
    EXPECT_EQ(levelsBuilt(r), (std::vector<std::string>{"1", "1"}));
    // The loop keeps the last saved value, since the win first moves the level on and Replay then
    // moves it back. -1 means that no level was saved at all; 0 is the place of level 1 in the
    // list.
    int level = -1;
    for (const auto& save : r.named("save")) {
        if (save["key"] == "level") level = save["value"];
    }
    EXPECT_EQ(level, 0) << "the win's advance was taken back";
}

// The first traced state must be Play, on the very frame of the press. The summary counts all 240
// frames, including the 30 spent on the start screen.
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
        // The direction changes whenever frame / 60 goes up by one: +40 for frames 40 to 59, -40
        // for 60 to 119, +40 again from 120.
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
        // Measured between neighbouring shots, so the time before the first one plays no part.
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
    // The small allowance covers float rounding at the edge of the road, which is 4 from the
    // middle.
    EXPECT_LE(summary[0]["widest_x"].get<double>(), 4.0 + 1e-4) << "but never off the road";
}

// A kart with a few upgrades of its orbs shoots its way into the finish road and crashes into a
// wall that still stands: a win, with the distance along the finish road kept as the best.
TEST_F(HeadlessRunTest, AutoplayWinsOnTheFinishRoadWithWallsBroken) {
    // No frame limit is given; --runs 1 ends the process after one complete run.
    const ProcessRun r =
        run("--headless --autoplay --runs 1 --seed 5 --set int:IncBulletLevel=4 --trace -");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto summary = r.named("summary");
    ASSERT_EQ(summary.size(), 1u) << r.output;
    EXPECT_EQ(summary[0]["outcome"], "win");
    const auto walls = r.named("wall");
    EXPECT_GE(walls.size(), 1u);
    // The summary's count must agree with the wall events traced one by one.
    EXPECT_EQ(summary[0]["walls_broken"], walls.size());
    const auto crashes = r.named("crash");
    ASSERT_EQ(crashes.size(), 1u);
    // The same distance has to appear in three places: the crash event, the run's summary and the
    // high score. The high score equals it because the save is new and holds no better one.
    const double reached = crashes[0]["distance"].get<double>();
    EXPECT_GT(reached, 20.0) << "past the lead-in, at the first row or beyond";
    EXPECT_DOUBLE_EQ(summary[0]["finish_distance"].get<double>(), reached);
    EXPECT_DOUBLE_EQ(summary[0]["high_score"].get<double>(), reached);
    EXPECT_EQ(r.named("analytics").back()["report"], "completed");
}

// With a wall list that cannot be read, no finish road is laid and the run still ends as a win.
TEST_F(HeadlessRunTest, MalformedWallListStillEndsTheRunAsAWin) {
    // One bad entry rejects the list as a whole. The 4 before it is readable, yet no wall of that
    // health may be broken either.
    const ProcessRun r =
        run("--headless --autoplay --runs 1 --seed 5 --set string:LevelEndWallHealths=4,oops "
            "--trace -");
    ASSERT_EQ(r.status, 0) << r.errors;
    int errors = 0;
    for (const auto& line : r.named("log")) {
        if (line["level"] == "error") {
            ++errors;
            // The message must quote the entry that could not be read, so the fault can be found
            // in a long list.
            EXPECT_NE(line["text"].get<std::string>().find("\"oops\""), std::string::npos);
        }
    }
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(r.named("wall").empty());
    const auto summary = r.named("summary");
    ASSERT_EQ(summary.size(), 1u) << r.output;
    EXPECT_EQ(summary[0]["outcome"], "win");
}

// The level setting is a zero-based place in the stored list: place 1 of "2,5" is level 5.
TEST_F(HeadlessRunTest, StoredLevelListPicksTheNamedLevel) {
    const ProcessRun r =
        run("--headless --frames 5 --set string:levels=2,5 --set int:level=1 --trace -");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto scenes = r.named("scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["level"], "5");
}

// Place 7 lies past the five default levels, so one of them is drawn instead, while the report
// keeps the player's own count, 7 + 1 = 8.
TEST_F(HeadlessRunTest, LevelPastTheListDrawsOneAndReportsItsNumber) {
    const ProcessRun r = run("--headless --frames 5 --set int:level=7 --trace -");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto scenes = r.named("scene");
    ASSERT_EQ(scenes.size(), 1u);
    const std::string level = scenes[0]["level"];
    // Strings compare by character, so "10" would also lie between "1" and "5"; the length check
    // rules that out.
    EXPECT_TRUE(level >= "1" && level <= "5" && level.size() == 1) << level;
    const auto reports = r.named("analytics");
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0]["report"], "started");
    EXPECT_EQ(reports[0]["level"], 8);
}

// The first process stores 250. The second is given no preset, so the 250 it traces can only have
// come from the file.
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
    const std::string good = file("good.jsonl", "{\"frame\": 3, \"press\": \"Start\"}\n");
    struct Case {
        std::string args;
        std::string says;  // a piece of the message
    };
    // Several cases sit just past a limit: 18446744073709551616 is one more than 64 bits hold, and
    // 1e-45 is below the smallest normal float. /dev/full opens but refuses writes, so that trace
    // fails only once something is written. The file name with a line break must be shown escaped,
    // or the message would spread over two lines.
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
        {"--headless --frames 0", "--frames expects a whole number from 1 to 1000000000, got '0'"},
        {"--headless --frames 99999999999999999999", "from 1 to 1000000000"},
        {"--headless --frames 1.5", "from 1 to 1000000000"},
        {"--headless --runs 0", "--runs expects a whole number from 1 to 10000, got '0'"},
        {"--headless --runs 20000", "from 1 to 10000"},
        {"--headless --seed -1", "--seed expects a whole number from 0 to 18446744073709551615"},
        {"--headless --seed 18446744073709551616", "from 0 to 18446744073709551615"},
        {"--headless --trace " + (dir_ / "no" / "such" / "dir.jsonl").string(), "dir.jsonl"},
        {"--headless --scene ../Scenes/Game", "scene name"},
        {"--headless --autoplay --input " + good, "--input and --autoplay"},
    };
    for (const Case& c : cases) {
        const ProcessRun r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        // Exactly one line break means one line of message, with no usage text or log lines around
        // it.
        EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << c.args << "\n"
                                                                         << r.errors;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the text begins with the program's name.
        EXPECT_EQ(r.errors.rfind("orbkart: ", 0), 0u) << r.errors;
        EXPECT_NE(r.errors.find(c.says), std::string::npos) << c.args << "\n" << r.errors;
    }
}

TEST_F(HeadlessRunTest, ADamagedLevelKartOrFinishRoadFileEndsTheRunAtOnceAsAFailure) {
    for (const char* damaged :
         {"Levels/Level_1.json", "Templates/Kart.json", "Templates/FinRoad.json"}) {
        SCOPED_TRACE(damaged);
        // The folder is copied afresh for each file, so just one of them is damaged at a time and
        // the message can be tied to it.
        const fs::path resources = dir_ / "resources";
        fs::remove_all(resources);
        fs::copy(fs::path(ORBKART_SOURCE_DIR) / "resources", resources,
                 fs::copy_options::recursive);
        // Opening the file empties it. The stream is a temporary, closed at the end of the
        // statement, so the broken JSON is on disk before the game starts.
        std::ofstream(resources / damaged) << "{\"LevelPrefab\": {";
        const ProcessRun r = run("--headless --autoplay --runs 1 --seed 3 --trace -",
                                 "env ORBKART_RESOURCES=" + resources.string());
        EXPECT_EQ(r.status, 2);
        // After the log's lines, one line of its own.
        const std::string last = r.errors.substr(r.errors.rfind('\n', r.errors.size() - 2) + 1);
        // The search for the last line starts before the final line break, which would otherwise
        // be found itself and leave an empty string.
        EXPECT_EQ(last, "orbkart: cannot use " + (resources / damaged).string() +
                            " (see the log above); the run ends\n");
        // An event with no frame counts as frame 0 and passes.
        for (const auto& e : r.events)
            EXPECT_LE(e.value("frame", 0), 1) << "no driving on without the file: " << e;
    }
}

// The two floats lie close to the limits but within them: 3.4e38 is just under the largest float
// and 1.5e-38 just above the smallest normal one. A key the game does not know is stored as well.
TEST_F(HeadlessRunTest, GoodPresetsOfEveryTypeAreStoredAsGiven) {
    const ProcessRun r =
        run("--headless --frames 2 --set float:Currency=3.4e38 --set float:HighScoreZ=1.5e-38 "
            "--set int:HapticOn=0 --set string:levels=3 --set int:SomethingElse=7 --trace -");
    ASSERT_EQ(r.status, 0) << r.errors;
    std::map<std::string, nlohmann::json> saved;
    // emplace keeps the first value saved under a key, so a later save of the same key during the
    // run cannot hide how the preset was stored.
    for (const auto& e : r.named("save")) saved.emplace(e["key"], e["value"]);
    EXPECT_FLOAT_EQ(saved["Currency"].get<float>(), 3.4e38f);
    EXPECT_FLOAT_EQ(saved["HighScoreZ"].get<float>(), 1.5e-38f);
    EXPECT_EQ(saved["HapticOn"], 0);
    EXPECT_EQ(saved["levels"], "3");
    EXPECT_EQ(saved["SomethingElse"], 7);
}

TEST_F(HeadlessRunTest, AWriteThatMeetsALockIsTracedAsSaveFailedAndNotAsSave) {
    const std::string save = (dir_ / "locked.db").string();
    // The first run creates the store, so the second meets an existing file that is locked.
    ASSERT_EQ(run("--headless --frames 2 --save " + save + " --set float:Currency=40").status, 0);
    // Another program holds the store's write lock for the whole run.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(save.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without waiting for a first write. It is held until
    // the COMMIT after the run, so the game cannot write in between.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const ProcessRun r = run("--headless --frames 2 --save " + save + " --trace -");
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // A failed save does not fail the process: the run still ends with status 0 and the trace
    // tells of the loss.
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(r.named("save").empty()) << r.output;
    const auto failed = r.named("save_failed");
    ASSERT_FALSE(failed.empty()) << r.output;
    EXPECT_EQ(failed[0]["key"], "Currency");
    EXPECT_EQ(failed[0]["reason"], "database is locked");
}

}  // namespace

namespace {

// The events of a run from the given frame on, each shown as its name (a save as its key).
std::vector<std::string> eventsFrom(const ProcessRun& r, int frame) {
    std::vector<std::string> out;
    for (const auto& e : r.events) {
        // An event without a frame reads as -1 and is left out for any frame from 0 up.
        if (e.value("frame", -1) < frame) continue;
        const std::string ev = e.value("ev", "");
        out.push_back(ev == "save" ? e.value("key", "") : ev);
    }
    return out;
}

// A thousand in money is more than enough for the first level at 100, so the press cannot be
// turned down for lack of it.
TEST_F(HeadlessRunTest, PressingBuyRateStoresThePurchaseAndSpendsItsPrice) {
    const std::string input = file("buy.jsonl", "{\"frame\": 20, \"press\": \"Buy:Rate\"}\n");
    const ProcessRun r =
        run("--headless --frames 25 --set float:Currency=1000 --input " + input + " --trace -");
    ASSERT_EQ(r.status, 0) << r.errors;
    std::vector<std::string> atPress = eventsFrom(r, 20);
    // Just the first five events from frame 20 on belong to the comparison; what the remaining
    // frames trace does not matter here.
    if (atPress.size() > 5) atPress.resize(5);
    // The purchase's values land together, before its effects.
    const std::vector<std::string> expected{"Currency", "IncRateLevel", "IncRateCost", "haptic",
                                            "purchase"};
    EXPECT_EQ(atPress, expected) << r.output;
    double spent = 0;
    for (const auto& e : r.named("save")) {
        // Takes the balance saved on the frame of the press: 1000 - 900 = 100. Saves from the
        // start of the run are on earlier frames and are passed over.
        if (e["key"] == "Currency" && e["frame"] == 20) spent = 1000 - e["value"].get<double>();
    }
    EXPECT_EQ(spent, 100) << "the first fire-rate level costs its base price";
    const auto purchases = r.named("purchase");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]["id"], "Rate");
    EXPECT_EQ(purchases[0]["level"], 1);
    EXPECT_EQ(purchases[0]["price"], 100);
    const auto summary = r.named("summary");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0]["credited_money"], 0) << "money spent in the shop is not a run's loss";
}

TEST_F(HeadlessRunTest, AutoplayBuysWhatItCanAffordCheapestFirstThenStarts) {
    // Prices 100, 100, 150 and 200: 450 buys the three cheapest, then the next kart level (175)
    // is out of reach.
    const ProcessRun r =
        run("--headless --autoplay --frames 60 --set float:Currency=450 --trace -");
    ASSERT_EQ(r.status, 0) << r.errors;
    // After 100, 100 and 150 are spent, 100 is left, which pays for neither the upgrade at 200 nor
    // the next kart level. The names must also come in this order, as the first two cost the same.
    std::vector<std::string> bought;
    int lastPurchase = 0;
    for (const auto& p : r.named("purchase")) {
        bought.push_back(p["id"]);
        lastPurchase = p["frame"];
    }
    const std::vector<std::string> expected{"KartUp", "Rate", "Bullet"};
    EXPECT_EQ(bought, expected) << r.output;
    const auto states = r.named("state");
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front()["to"], "Play");
    // Strictly later, so the run may not start on the frame of the last purchase.
    EXPECT_GT(states.front()["frame"].get<int>(), lastPurchase) << "the shopping comes first";
}

}  // namespace
// The second launch must add to the file and not replace it, so both pairs of reports are there at
// the end. Place 2 in the level list is reported as level 3.
TEST_F(HeadlessRunTest, EveryLaunchAppendsItsReportsToTheFileBesideTheSave) {
    for (int launch = 0; launch < 2; ++launch) {
        ASSERT_EQ(run("--headless --frames 5 --set int:level=2").status, 0);
    }
    std::ifstream in(dir_ / "analytics.jsonl");
    std::vector<std::string> reports;
    // Each line is parsed as a JSON document of its own. The level is added to the name only where
    // the report has one, as app_activated does not.
    for (std::string line; std::getline(in, line);) {
        const auto report = nlohmann::json::parse(line);
        reports.push_back(report["event"].get<std::string>() +
                          (report["parameters"].contains("level")
                               ? " " + std::to_string(report["parameters"]["level"].get<int>())
                               : ""));
    }
    const std::vector<std::string> expected = {"app_activated", "level_started 3", "app_activated",
                                               "level_started 3"};
    EXPECT_EQ(reports, expected);
}

TEST_F(HeadlessRunTest, AnUnwritableAnalyticsFileWarnsOnceAndTheRunsGoOn) {
    struct Case {
        const char* what;
        // Puts something other than a regular file where the reports would go. It runs before the
        // game does, in a folder that belongs to this case alone.
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"folder", [](const fs::path& p) { fs::create_directories(p); }},
        // Opened for writing, it would wait for a reader for ever.
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir_ / c.what;
        fs::create_directories(folder);
        c.make(folder / "analytics.jsonl");
        // The save path decides where the reports go, so pointing it into the case's folder makes
        // the game meet the obstacle. Two runs are played to show that the warning is not repeated
        // for the second.
        const ProcessRun r = run("--headless --autoplay --runs 2 --seed 5 --trace - --save " +
                                 (folder / "settings.db").string());
        ASSERT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(r.named("summary").size(), 2u);
        int warnings = 0;
        for (const auto& e : r.named("log")) {
            // The comparison adds 1 for a matching log line and 0 for another.
            warnings += e["text"].get<std::string>().find("Analytics file") != std::string::npos;
        }
        EXPECT_EQ(warnings, 1) << r.output;
        EXPECT_TRUE(r.named("analytics").empty()) << "no report went out:\n" << r.output;
    }
}

// The drag covers frames 20 to 39 and the pointer is let go on frame 40, so the runner must be
// traced from exactly 20 to 39 although the process goes on to frame 90.
TEST_F(HeadlessRunTest, TheRunnerSceneStartsOnItsControlAndTurnsWithTheDrag) {
    std::string script = "{\"frame\": 10, \"press\": \"Start\"}\n";
    for (int frame = 20; frame < 40; ++frame)
        script += "{\"frame\": " + std::to_string(frame) + ", \"touch\": {\"dx\": 30}}\n";
    script += "{\"frame\": 40, \"release\": true}\n";
    const ProcessRun r = run("--headless --scene Runner --frames 90 --seed 2 --trace - --input " +
                             file("runner.jsonl", script));
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto states = r.named("state");
    // Just one change of state: the scene goes to Play on the press and is still playing at the
    // end.
    ASSERT_EQ(states.size(), 1u) << r.output;
    EXPECT_EQ(states[0]["to"], "Play");
    EXPECT_EQ(states[0]["frame"], 10);
    const auto steps = r.named("runner");
    ASSERT_FALSE(steps.empty()) << r.output;
    EXPECT_EQ(steps.front()["frame"], 20);
    EXPECT_EQ(steps.back()["frame"], 39) << "nothing runs it once the pointer is released";
    EXPECT_GT(steps.back()["heading"].get<double>(), 5.0) << "a drag to the right turns right";
    EXPECT_GT(steps.back()["vx"].get<double>(), 0.0);
    for (const auto& line : r.named("log"))
        EXPECT_EQ(line["level"], "info") << "the scene is complete: " << line["text"];
}

// The message has to give both the scene's name and the place it was looked for, and the status is
// 2, the same as for a bad command line.
TEST_F(HeadlessRunTest, AMissingSceneExitsWith2AndSaysWhichFile) {
    const ProcessRun r = run("--headless --scene NoSuchScene");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find("orbkart: cannot build the scene 'NoSuchScene' from "),
              std::string::npos)
        << r.errors;
}

/*
 * Sets two users of one save file against each other and checks who may write to it. A second
 * headless game is turned away with status 2, a second game in a window plays on without saving,
 * and a database transaction held by another program only delays the save. The tests share one
 * path from the fixture, and in each the first holder must have the save before the other game
 * starts.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "engine/services/Log.h"
#include "engine/store/SaveLock.h"
#include "engine/store/SqliteSettingsBackend.h"
#include "support/BinaryFixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessRun;

// The inner quotes keep the screen settings together as one argument to xvfb-run, and -a lets it
// pick a free display number.
constexpr const char* kVirtualDisplay = "xvfb-run -a -s '-screen 0 1000x1000x24'";

class OneGamePerSaveTest : public testing_support::BinaryFixture {
protected:
    fs::path save() const { return dir_ / "shared.db"; }

    // The first game: three autoplayed runs that save as they go, started in the background
    // and waited for until it has the save.
    std::future<ProcessRun> startFirstGame() {
        // The first bytes in the trace are the sign that the game is under way. The loop also ends
        // when the process does, so a game that fails at once cannot hang the test; its status is
        // checked later.
        const fs::path trace = dir_ / "first.jsonl";
        auto first = std::async(std::launch::async, [this, trace] {
            return run("--headless --autoplay --runs 3 --seed 5 --set float:Currency=500 --save " +
                       save().string() + " --trace " + trace.string());
        });
        while (first.wait_for(std::chrono::milliseconds(5)) == std::future_status::timeout) {
            std::error_code error;
            if (fs::exists(trace, error) && fs::file_size(trace, error) > 0) break;
        }
        return first;
    }

    // Opens the store anew on each call. A missing key comes back as -1, which fails the caller's
    // comparison instead of throwing.
    engine::SettingValue stored(const std::string& key) {
        const auto values = engine::SqliteSettingsBackend(save()).loadAll();
        const auto it = values.find(key);
        return it == values.end() ? engine::SettingValue(-1) : it->second;
    }
};

TEST_F(OneGamePerSaveTest, ASecondHeadlessGameSaysSoInOneLineAndLeavesTheSaveAlone) {
    std::future<ProcessRun> first = startFirstGame();
    const ProcessRun second =
        run("--headless --autoplay --runs 1 --set float:Currency=7 --save " + save().string());
    // Waits for the first game to end, so the trace and the store are read after its last save.
    const ProcessRun firstDone = first.get();

    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(second.errors, "orbkart: another copy of the game is playing on the save '" +
                                 save().string() + "'\n");
    ASSERT_EQ(firstDone.status, 0) << firstDone.errors;
    EXPECT_EQ(firstDone.errors.find("locked"), std::string::npos) << firstDone.errors;
    // The first game's last money is what the store holds, not the second's.
    std::ifstream trace(dir_ / "first.jsonl");
    // Each later Currency event replaces the value, so saves of 510 and then 530 leave 530. With
    // no such event it stays -1 and the next check fails.
    float lastMoney = -1;
    for (std::string line; std::getline(trace, line);) {
        const auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.value("ev", "") == "save" && event.value("key", "") == "Currency")
            lastMoney = event["value"].get<float>();
    }
    EXPECT_GT(lastMoney, 0.0f);
    EXPECT_EQ(stored("Currency"), engine::SettingValue(lastMoney));
}

TEST_F(OneGamePerSaveTest, ASecondGameInAWindowPlaysWithSavingOff) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs xvfb-run";
    // This process holds the save as a first game would.
    const engine::SaveLock first(save());
    // The lock lives until the end of the test body, so it is held for the whole of the second
    // game's run.
    ASSERT_EQ(first.state(), engine::SaveLock::State::Held);
    const ProcessRun second =
        run("--frames 20 --set float:Currency=7 --screenshot " + (dir_ / "second.png").string() +
                " --save " + save().string(),
            // Under the sanitizers, the leak checker's own tracer
            // crashes as this window run ends; every other window run
            // checks for leaks.
            std::string("env ASAN_OPTIONS=detect_leaks=0 ") + kVirtualDisplay);
    EXPECT_EQ(second.status, 0) << second.errors;
    const std::string said = second.output + second.errors;
    EXPECT_NE(said.find("this one plays with saving off"), std::string::npos) << said;
    // Nothing in this test writes a store at that path, so a file there would have come from the
    // second game.
    EXPECT_FALSE(fs::exists(save())) << "the second game wrote the save";
}

TEST_F(OneGamePerSaveTest, AnotherProgramHoldingTheStoreIsWaitedOutNotRefused) {
    engine::Log::setConsoleEnabled(false);
    // Creates the store with level 0, so the 2 expected at the end can only come from the game.
    engine::SqliteSettingsBackend(save()).commit({engine::SettingChange::set("level", 0)}, 0);
    engine::Log::setConsoleEnabled(true);
    sqlite3* shell = nullptr;
    ASSERT_EQ(sqlite3_open(save().c_str(), &shell), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would put it off until a statement
    // needs it, and the game would meet no obstacle.
    ASSERT_EQ(sqlite3_exec(shell, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Like someone at the sqlite3 prompt who ends the transaction a second later.
    std::thread release([shell] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        sqlite3_exec(shell, "COMMIT", nullptr, nullptr, nullptr);
    });
    const ProcessRun game =
        run("--headless --frames 10 --set int:level=2 --trace - --save " + save().string());
    // The join comes before the close, since the thread still uses the connection, and before the
    // assertions, since leaving the test with the thread unjoined would terminate the process.
    release.join();
    sqlite3_close(shell);

    ASSERT_EQ(game.status, 0) << game.errors;
    EXPECT_EQ(stored("level"), engine::SettingValue(2));
    // A failed save must be on record, or the run would not show that the game met the lock at
    // all.
    const auto failed = game.named("save_failed");
    ASSERT_FALSE(failed.empty()) << game.output;
    EXPECT_EQ(failed[0]["reason"], "database is locked");
    bool landed = false;
    for (const auto& e : game.named("save")) landed |= e["key"] == "level" && e["value"] == 2;
    EXPECT_TRUE(landed) << game.output;
}

}  // namespace

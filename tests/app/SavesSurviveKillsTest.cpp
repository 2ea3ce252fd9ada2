#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Log.h"
#include "engine/store/SqliteSettingsBackend.h"
#include "engine/store/TempDirectory.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::SettingValue;
using Values = std::map<std::string, SettingValue, std::less<>>;

// How many times the game is killed; ORBKART_KILLS asks for more (the long run by hand).
int killCount() {
    const char* asked = std::getenv("ORBKART_KILLS");
    return asked && std::atoi(asked) > 0 ? std::atoi(asked) : 30;
}

// Starts the game playing runs that win levels, earn money and set upgrades, with its trace in
// a file. The upgrade values differ every round, so each round has writes of its own to lose.
pid_t startGame(const fs::path& save, const fs::path& trace, int round) {
    const std::vector<std::string> args = {
        ORBKART_BINARY,
        "--headless",
        "--autoplay",
        "--runs",
        "4",
        "--seed",
        std::to_string(round),
        "--save",
        save.string(),
        "--trace",
        trace.string(),
        "--set",
        "int:IncRateLevel=" + std::to_string(round),
        "--set",
        "float:IncRateCost=" + std::to_string(round * 10 + 5),
        "--set",
        "int:IncKartUpLevel=" + std::to_string(round / 2),
    };
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The last value of each key that the trace shows as stored. A line cut short by the kill is not
// an acknowledgement.
Values acknowledged(const fs::path& trace) {
    Values values;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        const auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_discarded() || event.value("ev", "") != "save") continue;
        const std::string type = event["type"];
        const auto& value = event["value"];
        if (type == "int") {
            values[event["key"]] = value.get<int>();
        } else if (type == "float") {
            values[event["key"]] = value.get<float>();
        } else {
            values[event["key"]] = value.get<std::string>();
        }
    }
    return values;
}

bool sameValue(const SettingValue& stored, const SettingValue& traced) {
    // The trace writes floats with seven digits.
    const float* a = std::get_if<float>(&stored);
    const float* b = std::get_if<float>(&traced);
    if (a && b) return std::abs(*a - *b) <= 1e-6f * std::max(1.0f, std::abs(*b));
    return stored == traced;
}

TEST(SavesSurviveKillsTest, EveryAcknowledgedValueSurvivesAKillAtARandomMoment) {
    engine::Log::setConsoleEnabled(false);
    enginetest::TempDirectory dir;
    const fs::path save = dir.path() / "settings.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // A round of four runs takes some tens of milliseconds; some kills land after it ended.
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 30000);

    for (int round = 0, kills = killCount(); round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path trace = dir.path() / ("trace-" + std::to_string(round) + ".jsonl");
        const pid_t game = startGame(save, trace, round);
        ASSERT_GT(game, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
        kill(game, SIGKILL);
        int status = 0;
        waitpid(game, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 0) << status;

        engine::LogRecorder log;
        const Values stored = engine::SqliteSettingsBackend(save).loadAll();
        ASSERT_TRUE(log.lines.empty()) << log.lines[0].text;
        // The kill may land between a value's commit and its trace line: one key at most may
        // hold a value newer than the trace shows.
        int ahead = 0;
        for (const auto& [key, value] : acknowledged(trace)) {
            const auto it = stored.find(key);
            ASSERT_NE(it, stored.end()) << key << " was acknowledged and is gone";
            if (!sameValue(it->second, value)) ++ahead;
        }
        EXPECT_LE(ahead, 1);
        fs::remove(trace);
    }
    engine::Log::setConsoleEnabled(true);
}

}  // namespace

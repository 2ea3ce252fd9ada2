#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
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

// Starts the autoplayed game on the save, with its trace in a file and standard error dropped.
pid_t spawnGame(std::vector<std::string> args) {
    args.insert(args.begin(), {ORBKART_BINARY, "--headless", "--autoplay"});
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

// Runs that win levels, earn money and set upgrades. The upgrade values differ every round, so
// each round has writes of its own to lose.
pid_t startGame(const fs::path& save, const fs::path& trace, int round) {
    return spawnGame({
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
    });
}

// Kills the game after the given time and reaps it; false unless it was killed or ended well.
bool killAfter(pid_t game, std::chrono::microseconds delay) {
    std::this_thread::sleep_for(delay);
    kill(game, SIGKILL);
    int status = 0;
    waitpid(game, &status, 0);
    return WIFSIGNALED(status) || WEXITSTATUS(status) == 0;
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
        ASSERT_TRUE(killAfter(game, std::chrono::microseconds(killAfterMicroseconds(random))));

        engine::LogRecorder log;
        const Values stored = engine::SqliteSettingsBackend(save).loadAll();
        ASSERT_TRUE(log.lines.empty()) << log.lines[0].text;
        // The kill may land between a commit and its trace lines: the keys of one group at most
        // (a kart purchase writes four) may hold a value newer than the trace shows.
        int ahead = 0;
        for (const auto& [key, value] : acknowledged(trace)) {
            const auto it = stored.find(key);
            ASSERT_NE(it, stored.end()) << key << " was acknowledged and is gone";
            if (!sameValue(it->second, value)) ++ahead;
        }
        EXPECT_LE(ahead, 4);
        fs::remove(trace);
    }
    engine::Log::setConsoleEnabled(true);
}

// An upgrade of the shipped shop and its price rule.
struct Upgrade {
    std::string id;
    double baseCost, increment, expoRatio;

    // What buying level + 1 costs.
    double price(int level) const {
        return baseCost + increment * level + expoRatio * (level * (level + 1.0) / 2.0);
    }
};

std::vector<Upgrade> shippedUpgrades() {
    std::ifstream in(fs::path(ORBKART_SOURCE_DIR) / "resources/Scenes/Game.json");
    const auto scene = nlohmann::json::parse(in);
    std::vector<Upgrade> upgrades;
    std::vector<const nlohmann::json*> open{&scene};
    while (!open.empty()) {
        const nlohmann::json& node = *open.back();
        open.pop_back();
        if (node.is_object() && node.contains("IncrementalList")) {
            for (const auto& inc : node["IncrementalList"])
                upgrades.push_back(
                    {inc["ID"], inc["baseCost"], inc["increment"], inc["expoRatio"]});
        }
        if (node.is_structured()) {
            for (const auto& child : node) open.push_back(&child);
        }
    }
    return upgrades;
}

double storedNumber(const Values& values, const std::string& key, double fallback) {
    const auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (const int* whole = std::get_if<int>(&it->second)) return *whole;
    if (const float* real = std::get_if<float>(&it->second)) return *real;
    return fallback;
}

// The money plus what every stored upgrade level cost: a purchase moves value from one to the
// other and a run adds money, so nothing the game does makes it fall.
double worth(const Values& values, const std::vector<Upgrade>& upgrades) {
    double total = storedNumber(values, "Currency", 0);
    for (const Upgrade& u : upgrades) {
        const int level = static_cast<int>(storedNumber(values, "Inc" + u.id + "Level", 0));
        for (int l = 0; l < level; ++l) total += u.price(l);
    }
    return total;
}

int killsDuringPurchases() {
    const char* asked = std::getenv("ORBKART_PURCHASE_KILLS");
    return asked && std::atoi(asked) > 0 ? std::atoi(asked) : 40;
}

TEST(SavesSurviveKillsTest, AKillDuringPurchasesNeverLosesOrSplitsOne) {
    engine::Log::setConsoleEnabled(false);
    const std::vector<Upgrade> upgrades = shippedUpgrades();
    ASSERT_EQ(upgrades.size(), 4u);
    enginetest::TempDirectory dir;
    const fs::path save = dir.path() / "settings.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // The game shops for about the first tenth of a second of a round.
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 150000);
    Values before;
    int roundsThatBought = 0, purchasesStored = 0;

    for (int round = 0, kills = killsDuringPurchases(); round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Each round starts the shop again from levels of its own, with money to spend on
        // some tens of purchases; its values land together, with a mark of the round.
        std::vector<std::string> args{"--runs", "1",
                                      "--seed", std::to_string(round),
                                      "--save", save.string(),
                                      "--set",  "float:Currency=20000",
                                      "--set",  "int:KillRound=" + std::to_string(round)};
        Values preset{{"Currency", 20000.0f}, {"KillRound", round}};
        int presetLevels = 0;
        for (std::size_t i = 0; i < upgrades.size(); ++i) {
            const Upgrade& u = upgrades[i];
            const int level = static_cast<int>((round * 7 + i * 5) % (u.id == "KartUp" ? 6 : 25));
            presetLevels += level;
            preset["Inc" + u.id + "Level"] = level;
            preset["Inc" + u.id + "Cost"] = static_cast<float>(u.price(level));
            args.insert(
                args.end(),
                {"--set", "int:Inc" + u.id + "Level=" + std::to_string(level), "--set",
                 "float:Inc" + u.id + "Cost=" + std::to_string(static_cast<long>(u.price(level)))});
        }
        const pid_t game = spawnGame(args);
        ASSERT_GT(game, 0);
        ASSERT_TRUE(killAfter(game, std::chrono::microseconds(killAfterMicroseconds(random))));

        engine::LogRecorder log;
        const Values stored = engine::SqliteSettingsBackend(save).loadAll();
        ASSERT_TRUE(log.lines.empty()) << log.lines[0].text;
        for (const Upgrade& u : upgrades) {
            const int level = static_cast<int>(storedNumber(stored, "Inc" + u.id + "Level", 0));
            EXPECT_EQ(storedNumber(stored, "Inc" + u.id + "Cost", u.baseCost), u.price(level))
                << u.id << " at level " << level << " holds another level's price";
        }
        if (storedNumber(stored, "KillRound", -1) != round) {
            // Killed before its first commit: the store is as the last round left it.
            EXPECT_EQ(stored, before);
        } else {
            EXPECT_GE(worth(stored, upgrades), worth(preset, upgrades) - 1e-3);
            int levels = 0;
            for (const Upgrade& u : upgrades)
                levels += static_cast<int>(storedNumber(stored, "Inc" + u.id + "Level", 0));
            if (levels > presetLevels) ++roundsThatBought;
            purchasesStored += levels - presetLevels;
        }
        before = stored;
    }
    std::printf("%d kills: %d after purchases were stored, %d purchases stored in all\n",
                killsDuringPurchases(), roundsThatBought, purchasesStored);
    engine::Log::setConsoleEnabled(true);
}

}  // namespace

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/Settings.h"
#include "engine/store/SqliteSettingsBackend.h"

namespace {

// The keys the game keeps, so that reads look through a table of a realistic size.
constexpr const char* kGameKeys[] = {"level",
                                     "levels",
                                     "Currency",
                                     "HapticOn",
                                     "SoundOn",
                                     "CheatPanelOn",
                                     "CheatSpeedBtn",
                                     "ShowAds",
                                     "IncKartUpLevel",
                                     "IncKartUpCost",
                                     "IncRateLevel",
                                     "IncRateCost",
                                     "IncBulletLevel",
                                     "IncBulletCost",
                                     "IncIncomeLevel",
                                     "IncIncomeCost",
                                     "ShowRw",
                                     "CurrentKartXP",
                                     "HighScoreZ",
                                     "LevelEndWallHealths",
                                     "EndCounter",
                                     "BaseDamage",
                                     "BaseRate",
                                     "GateMultiplier",
                                     "GateMaxEarn",
                                     "FinishWallDistance",
                                     "LockedGateMultiplier"};

void BM_SettingsRead(benchmark::State& state) {
    engine::Settings settings;
    int n = 0;
    for (const char* key : kGameKeys) settings.setInt(key, ++n);
    for (auto _ : state) benchmark::DoNotOptimize(settings.getInt("IncRateLevel"));
}
BENCHMARK(BM_SettingsRead);

// A durable write to a store file on the disk that holds the temporary directory.
void BM_SettingsWrite(benchmark::State& state) {
    std::string directory =
        (std::filesystem::temp_directory_path() / "orbkart-bench-XXXXXX").string();
    if (!mkdtemp(directory.data())) {
        state.SkipWithError("cannot create a temporary directory");
        return;
    }
    {
        engine::Settings settings(std::make_unique<engine::SqliteSettingsBackend>(
            std::filesystem::path(directory) / "settings.db"));
        for (const char* key : kGameKeys) settings.setInt(key, 1);
        int value = 0;
        for (auto _ : state) settings.setInt("level", ++value);
    }
    std::filesystem::remove_all(directory);
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

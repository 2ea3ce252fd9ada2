#include <benchmark/benchmark.h>

#include "engine/store/Settings.h"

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

}  // namespace

/*
 * Times a settings store in three situations: reading a key from a store given no backend, writing
 * through to an SQLite file, and writing while a second connection holds that file's write lock.
 * The two write benchmarks each work in a fresh temporary directory, so no run sees values left by
 * another. Both keep the store in an inner block, which closes it before the directory is deleted.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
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

// The keys get the values 1 to 27 in table order, so the key read below, eleventh in the list,
// holds 11.
void BM_SettingsRead(benchmark::State& state) {
    engine::Settings settings;
    int n = 0;
    for (const char* key : kGameKeys) settings.setInt(key, ++n);
    // The result is otherwise unused; DoNotOptimize keeps the compiler from dropping the read.
    for (auto _ : state) benchmark::DoNotOptimize(settings.getInt("IncRateLevel"));
}
BENCHMARK(BM_SettingsRead);

// Returns an empty string on failure, after marking the benchmark as failed; callers must then
// return before their timing loop.
std::string makeTemporaryDirectory(benchmark::State& state) {
    std::string directory =
        (std::filesystem::temp_directory_path() / "orbkart-bench-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so the string returned already holds the
    // real name.
    if (mkdtemp(directory.data())) return directory;
    state.SkipWithError("cannot create a temporary directory");
    return {};
}

// A durable write to a store file on the disk that holds the temporary directory.
void BM_SettingsWrite(benchmark::State& state) {
    const std::string directory = makeTemporaryDirectory(state);
    if (directory.empty()) return;
    {
        engine::Settings settings(std::make_unique<engine::SqliteSettingsBackend>(
            std::filesystem::path(directory) / "settings.db"));
        // Every key is written before timing starts, so the timed writes change an existing key in
        // a full table.
        for (const char* key : kGameKeys) settings.setInt(key, 1);
        int value = 0;
        // Counting up means that no iteration writes the same value as the one before it.
        for (auto _ : state) settings.setInt("level", ++value);
    }
    std::filesystem::remove_all(directory);
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMicrosecond);

// A frame that writes a value while another program holds the store: the frame's wait for it,
// which must stay under 50 ms, and its longest one in `worst_ms`.
void BM_SettingsWriteUnderHeldStore(benchmark::State& state) {
    const std::string directory = makeTemporaryDirectory(state);
    if (directory.empty()) return;
    const auto path = std::filesystem::path(directory) / "settings.db";
    {
        engine::Settings settings(std::make_unique<engine::SqliteSettingsBackend>(path));
        settings.setInt("level", 0);
        sqlite3* holder = nullptr;
        sqlite3_open(path.c_str(), &holder);
        // IMMEDIATE takes the write lock at once, whereas a plain BEGIN would wait until the first
        // write; no other connection can write until the COMMIT below.
        sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        double worst = 0;
        int value = 0;
        for (auto _ : state) {
            const auto started = std::chrono::steady_clock::now();
            settings.beginFrame();
            settings.setInt("level", ++value);
            settings.setFloat("Currency", static_cast<float>(value));
            // The largest time is kept separately because the benchmark's own average would hide a
            // single slow frame.
            worst = std::max(worst, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - started)
                                        .count());
        }
        state.counters["worst_ms"] = worst;
        // The lock is released before the block ends, so the store is not destroyed while its file
        // is still held.
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    }
    std::filesystem::remove_all(directory);
}
// With a fixed count, the worst time is always taken over 50 frames, which keeps runs comparable.
BENCHMARK(BM_SettingsWriteUnderHeldStore)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "alloc/AllocationCounter.h"
#include "app/GameSession.h"
#include "engine/services/Log.h"
#include "game/core/EX_GameManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool playing() {
    auto* manager = game::EX_GameManager::Instance();
    return manager && manager->state == game::EX_GameManager::STATE::Play;
}

// The kart still drives: the end of the road or a finish wall has not stopped it yet.
bool driving() {
    auto* manager = game::EX_GameManager::Instance();
    return playing() && !manager->GameFinished;
}

// A fresh save (and the analytics file beside it) in a folder of its own, so every repetition
// plays the same runs; removed again at the end.
class ScratchSave {
public:
    ScratchSave()
        : folder_(std::filesystem::temp_directory_path() /
                  ("orbkart-bench-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~ScratchSave() { std::filesystem::remove_all(folder_); }
    std::string path() const { return (folder_ / "settings.db").string(); }

private:
    std::filesystem::path folder_;
};

// The shipped game scene with the autoplay driver at the wheel: one iteration is one frame of a
// run in progress (level loaded, kart driving, steering and firing). Runs that end are started
// again by the driver; frames outside the Play state are not timed.
void BM_LevelFrame(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    const ScratchSave save;
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.seed = 7;
    options.savePath = save.path();
    // Not finished at the end: finishing quits, and after a quit no game starts in this process.
    app::GameSession session;
    std::string error;
    if (!session.start(options, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Into the first run, then long enough for every pool and list to reach its size.
    for (int i = 0; i < 600 && !playing(); ++i) session.frame(kFrame);
    for (int i = 0; i < 300; ++i) session.frame(kFrame);

    // The frames that end a run (the stop with the best distance saved, the win two seconds later
    // with its reports and saved progress) are counted apart from the frames of driving.
    std::uint64_t drivingAllocations = 0, endAllocations = 0;
    std::int64_t drivingFrames = 0, runEnds = 0;
    for (auto _ : state) {
        if (!playing()) {
            state.PauseTiming();
            while (!playing()) session.frame(kFrame);
            state.ResumeTiming();
        }
        const testing_support::AllocationCounter counter;
        session.frame(kFrame);
        if (driving()) {
            drivingAllocations += counter.count();
            ++drivingFrames;
        } else {
            endAllocations += counter.count();
            if (!playing()) ++runEnds;
        }
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(drivingAllocations) / static_cast<double>(drivingFrames);
    state.counters["allocations_per_run_end"] =
        runEnds ? static_cast<double>(endAllocations) / static_cast<double>(runEnds) : 0.0;
    engine::Log::setConsoleEnabled(true);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

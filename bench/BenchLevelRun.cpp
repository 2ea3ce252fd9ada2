#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "ScratchSave.h"
#include "app/GameSession.h"
#include "engine/services/Log.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr long kFrameCap = 36000;  // ten minutes: a run that never ends still stops

// A whole autoplayed run of one level from a fresh save, headless: start screen, track, finish
// road and the result screen up to the run's summary. The scene load before the first frame is
// not timed; `frames_per_second` is simulated frames per second of wall time.
void BM_LevelRun(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    const std::string level = std::to_string(state.range(0));
    std::int64_t frames = 0;
    // Outside the loop, so that the last run is put away while the clock is stopped.
    std::unique_ptr<app::GameSession> session;
    std::optional<ScratchSave> save;
    for (auto _ : state) {
        state.PauseTiming();
        session.reset();
        save.reset();
        save.emplace();
        app::Options options;
        options.headless = true;
        options.autoplay = true;
        options.seed = 1;
        options.savePath = save->path();
        options.presets.push_back({"levels", std::string(level)});
        // Never finished: finishing quits, and after a quit no game starts in this process.
        session = std::make_unique<app::GameSession>();
        session->summary().setConsole(nullptr);  // standard output is the benchmark's report
        std::string error;
        if (!session->start(options, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.ResumeTiming();
        long frame = 0;
        for (; frame < kFrameCap && session->summary().completedRuns() < 1; ++frame)
            session->frame(kFrame);
        frames += frame;
    }
    session.reset();
    state.counters["frames_per_run"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    engine::Log::setConsoleEnabled(true);
}
BENCHMARK(BM_LevelRun)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

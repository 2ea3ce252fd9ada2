#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One frame of many running float tweens: the per-tween cost of the tween step.
void BM_TweenStep(benchmark::State& state) {
    engine::Engine engine(1);
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> sinks(count);
    for (float& sink : sinks) {
        // Long enough never to finish while measured.
        engine.tweens().value(0.0f, 1.0f, 1e9f, [&sink](float v) { sink = v; });
    }
    engine.tweens().step(kFrame);  // every tween has started: what follows is steady state

    const bench::AllocationCounter allocations;
    for (auto _ : state) {
        engine.tweens().step(kFrame);
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] = static_cast<double>(allocations.count());
    const auto tweensStepped = static_cast<double>(state.iterations()) * static_cast<double>(count);
    state.SetItemsProcessed(static_cast<std::int64_t>(tweensStepped));
    state.counters["per_tween"] = benchmark::Counter(
        tweensStepped, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenStep)->Arg(10000);

}  // namespace

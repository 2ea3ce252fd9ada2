#include <benchmark/benchmark.h>

#include <vector>

#include "alloc/AllocationCounter.h"
#include "engine/Engine.h"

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

    const testing_support::AllocationCounter allocations;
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

// Tweens made, run to their end and recycled, with the options the game uses: after the first
// round the pool has every slot it needs, so the rounds measured must not allocate.
void BM_TweenRecycle(benchmark::State& state) {
    engine::Engine engine(1);
    engine::GameObject& object = engine.world().createObject("Mover");
    int completions = 0;
    auto round = [&] {
        for (int i = 0; i < 100; ++i) {
            engine.tweens()
                .move(object, engine::Vec3(1, 2, 3), 0.05f)
                .setDelay(0.01f)
                .setId("pulse")
                .setLoops(2, engine::LoopType::Yoyo)
                .onComplete([&completions] { ++completions; });
            engine.tweens().value(0.0f, 1.0f, 0.05f, [](float) {}).setId(i);
        }
        for (int frame = 0; frame < 8; ++frame) engine.tweens().step(kFrame);
    };
    round();

    const testing_support::AllocationCounter allocations;
    for (auto _ : state) round();
    state.counters["allocations"] = static_cast<double>(allocations.count());
    state.counters["live_after"] = static_cast<double>(engine.tweens().activeCount());
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_TweenRecycle);

}  // namespace

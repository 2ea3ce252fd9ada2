#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace {

// A behaviour that is stepped every frame, so that teardown also empties the per-frame lists.
class Spinner final : public engine::Behaviour {
public:
    void Update() override { ++turns; }
    int turns = 0;
};

// Builds N objects shaped like a level's track: groups of ten pieces under a holder, each piece
// drawn, touchable and stepped.
void buildTrack(engine::World& world, long objects) {
    const engine::World::BuildScope scope(world);
    engine::GameObject* holder = nullptr;
    for (long i = 0; i < objects; ++i) {
        if (i % 10 == 0) {
            holder = &world.createObject("Row");
            continue;
        }
        engine::GameObject& piece = world.createObject("Piece", &holder->transform());
        piece.transform().setLocalPosition(
            {static_cast<float>(i % 10), 0.0f, static_cast<float>(i)});
        piece.addComponent<engine::MeshRenderer>();
        piece.addComponent<engine::BoxCollider>();
        piece.addComponent<Spinner>();
    }
}

// Scenes of 1,000 to 20,000 objects, with the time's growth fitted against N.
void sceneSizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();
}

// Unloading a scene of N objects: the time per object must stay flat as N grows (each doubling
// at most about doubles the time).
void BM_SceneTeardown(benchmark::State& state) {
    engine::Engine engine(1);
    for (auto _ : state) {
        state.PauseTiming();
        buildTrack(engine.world(), state.range(0));
        engine.frame(1.0f / 60.0f);
        state.ResumeTiming();
        engine.world().unloadScene();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SceneTeardown)->Apply(sceneSizes);

// Loading a scene of N objects: like its unloading, the time per object must stay flat as N grows.
void BM_SceneBuild(benchmark::State& state) {
    engine::Engine engine(1);
    for (auto _ : state) {
        buildTrack(engine.world(), state.range(0));
        state.PauseTiming();
        engine.world().unloadScene();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SceneBuild)->Apply(sceneSizes);

}  // namespace

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Frames of many streaming effects whose rings are full: the per-particle cost of simulation.
void BM_ParticleSystemsFrame(benchmark::State& state) {
    engine::Engine engine(1);
    const auto systems = static_cast<int>(state.range(0));
    for (int i = 0; i < systems; ++i) {
        engine::GameObject& effect = engine.world().createObject("Effect");
        effect.transform().setPosition({static_cast<float>(i), 0, 0});
        auto& system = effect.addComponent<engine::ParticleSystem>();
        system.looping = true;
        system.emissionRate = 120;
        system.lifetime = 0.5f;
        system.gravity = 9;
        system.maxParticles = 64;
        system.play();
    }
    for (int i = 0; i < 60; ++i) engine.frame(kFrame);  // every ring is full from here on

    for (auto _ : state) {
        engine.frame(kFrame);
        benchmark::ClobberMemory();
    }
    const auto particles = static_cast<double>(state.iterations()) * systems * 60;
    state.counters["per_particle"] =
        benchmark::Counter(particles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleSystemsFrame)->Arg(50);

}  // namespace

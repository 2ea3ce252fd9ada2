#include <benchmark/benchmark.h>

#include <string>

#include "alloc/AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameComponents.h"
#include "game/services/ObjectPool.h"
#include "game/services/ParticleManager.h"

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

    const testing_support::AllocationCounter allocations;
    for (auto _ : state) {
        engine.frame(kFrame);
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] = static_cast<double>(allocations.count());
    const auto particles = static_cast<double>(state.iterations()) * systems * 60;
    state.counters["per_particle"] =
        benchmark::Counter(particles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleSystemsFrame)->Arg(50);

// Play: ten authored impacts a second through the spawner, each parked again two seconds later,
// so about twenty copies are out at any time. One iteration is the six frames between impacts.
void BM_EffectSpawnFrames(benchmark::State& state) {
    engine::registerEngineComponents();
    game::registerGameComponents();
    engine::Engine engine(1);
    engine::SceneLoader loader;
    const engine::Ref<engine::GameObject> hit = loader.loadTemplate(engine.world(), "BulletHit");
    const engine::Ref<engine::GameObject> fire = loader.loadTemplate(engine.world(), "FireHit");
    engine.setSceneBuilder([&](engine::World& world, const std::string&) {
        world.createObject("Pool").addComponent<game::ObjectPool>().objectsToPool = {{hit, 10},
                                                                                     {fire, 10}};
        world.createObject("Particles").addComponent<game::ParticleManager>();
    });
    engine.loadScene("Game");
    int spawned = 0;
    auto impactThenFrames = [&] {
        const engine::Ref<engine::GameObject>& effect = spawned++ % 2 ? hit : fire;
        const engine::Vec3 at(static_cast<float>(spawned % 5), 1, 20);
        game::ParticleManager::Instance()->InsParticle(effect, at, 2.0f);
        for (int i = 0; i < 6; ++i) engine.frame(kFrame);
    };
    for (int i = 0; i < 60; ++i) impactThenFrames();  // pools and tweens have grown to fit

    const testing_support::AllocationCounter allocations;
    for (auto _ : state) {
        impactThenFrames();
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] = static_cast<double>(allocations.count());
}
BENCHMARK(BM_EffectSpawnFrames);

}  // namespace

/*
 * Times one fixed physics step while 50 moving bullets pass 1000, 10000 or 100000 standing
 * colliders. Each case builds its own engine, scatters the obstacles, spaces the bullets along the
 * road and steps until the working memory has grown. The timed loop then repeats the same two
 * actions, a physics step and a wrap of the bullets that left the road. Physics is stepped
 * directly rather than through whole engine frames.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc/AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vec3;

constexpr int kBullets = 50;
constexpr float kBulletSpeed = 40.0f;
constexpr float kRoadHalfWidth = 5.0f;
// Enough steps for every bullet to have crossed its share of the road once, so that every pool
// and list has reached its working size before the measurement.
constexpr int kWarmUpSteps = 2000;

class HitCounter : public engine::Behaviour {
public:
    int hits = 0;
    void OnTriggerEnter(engine::Collider&) override { ++hits; }
};

void addObstacle(engine::Engine& engine, int index, float roadLength) {
    engine::Random& random = engine.random();
    engine::GameObject& object = engine.world().createObject("Obstacle");
    object.transform().setPosition(
        Vec3(random.range(-kRoadHalfWidth, kRoadHalfWidth), 0.0f, random.range(0.0f, roadLength)));
    // Even indices become boxes turned by up to 90 degrees and odd ones spheres, so bullets meet
    // both shapes in equal numbers.
    if (index % 2 == 0) {
        object.transform().setEulerAngles(Vec3(0.0f, random.range(0.0f, 90.0f), 0.0f));
        object.addComponent<engine::BoxCollider>().size = Vec3(1.0f, 1.0f, 0.5f);
    } else {
        object.addComponent<engine::SphereCollider>().radius = 0.4f;
    }
}

engine::Ref<engine::GameObject> addBullet(engine::Engine& engine, int index, float roadLength) {
    engine::GameObject& bullet = engine.world().createObject("Bullet");
    bullet.transform().setPosition(Vec3(engine.random().range(-kRoadHalfWidth, kRoadHalfWidth),
                                        0.0f, roadLength * static_cast<float>(index) / kBullets));
    bullet.addComponent<engine::Rigidbody>().velocity = Vec3(0.0f, 0.0f, kBulletSpeed);
    bullet.addComponent<engine::SphereCollider>().radius = 0.25f;
    bullet.addComponent<HitCounter>();
    return engine::Ref<engine::GameObject>(&bullet);
}

// Subtracts the road length instead of resetting to zero, which keeps each bullet's overshoot and
// so the spacing between bullets.
void wrapPastTheEnd(const std::vector<engine::Ref<engine::GameObject>>& bullets, float roadLength) {
    for (const auto& handle : bullets) {
        engine::Transform& t = handle->transform();
        const Vec3 p = t.position();
        if (p.z > roadLength) t.setPosition(Vec3(p.x, p.y, p.z - roadLength));
    }
}

// N volumes that belong to no body, spread along a long road, and 50 bullets flying down it.
void BM_ContactStep(benchmark::State& state) {
    const int obstacles = static_cast<int>(state.range(0));
    // The road grows with the count, so there are two obstacles per unit of length at every size
    // and a bullet meets about as many per step.
    const float roadLength = static_cast<float>(obstacles) * 0.5f;
    engine::Engine engine(1);
    for (int i = 0; i < obstacles; ++i) addObstacle(engine, i, roadLength);
    std::vector<engine::Ref<engine::GameObject>> bullets;
    for (int i = 0; i < kBullets; ++i) bullets.push_back(addBullet(engine, i, roadLength));
    // In the largest case a bullet's share is 50000 / 50 = 1000 units, or 25 seconds at speed 40.
    for (int i = 0; i < kWarmUpSteps; ++i) {
        engine.physics().step(engine::Time::kFixedDeltaTime);
        wrapPastTheEnd(bullets, roadLength);
    }

    const testing_support::AllocationCounter allocations;
    for (auto _ : state) {
        engine.physics().step(engine::Time::kFixedDeltaTime);
        wrapPastTheEnd(bullets, roadLength);
    }

    // The sum includes hits from the warm-up, as the counters start with the bullets.
    int hits = 0;
    for (const auto& handle : bullets) hits += handle->getComponent<HitCounter>()->hits;
    state.counters["allocs/iter"] =
        static_cast<double>(allocations.count()) / static_cast<double>(state.iterations());
    state.counters["hits"] = hits;
}

BENCHMARK(BM_ContactStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

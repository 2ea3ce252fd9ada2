#include <benchmark/benchmark.h>

#include <string>

#include "alloc/AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "game/core/EX_TimeManager.h"
#include "game/track/ObstacleMovement.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPiecesPerKind = 10;
constexpr int kSwayers = 40;

// A long stretch of animated track from the shipped templates: obstacles, side-to-side walls,
// scrolling platforms and sweeper traps, plus swaying crates of which every other one was shot
// and slides sideways for ever.
class AnimatedTrack {
public:
    AnimatedTrack() {
        engine::Log::setConsoleEnabled(false);
        engine::registerEngineComponents();
        game::registerGameComponents();
        engine_.setSceneBuilder([this](engine::World& world, const std::string&) { build(world); });
        engine_.loadScene("Track");
        if (!ready()) return;
        for (int i = 0; i < 600; ++i) frame();  // every trap through its cycle at least once
    }
    ~AnimatedTrack() { engine::Log::setConsoleEnabled(true); }

    // The templates are read from resources/, beside the working folder.
    bool ready() const { return templatesFound_; }

    void frame() { engine_.frame(kFrame); }

private:
    void build(engine::World& world) {
        world.createObject("TimeManager").addComponent<game::EX_TimeManager>();
        float z = 10.0f;
        for (const char* name : {"Obstacle", "ObstacleRL", "Platform", "Trap"}) {
            const engine::Ref<GameObject> authored = loader_.loadTemplate(world, name);
            if (!authored) {
                templatesFound_ = false;
                return;
            }
            for (int i = 0; i < kPiecesPerKind; ++i, z += 30.0f) {
                world.instantiate(*authored).transform().setPosition({0, 1, z});
            }
        }
        for (int i = 0; i < kSwayers; ++i) {
            GameObject& crate = world.createObject("Crate");
            crate.transform().setPosition({0, 1, 5.0f * static_cast<float>(i)});
            auto& movement = crate.addComponent<game::ObstacleMovement>();
            movement.hasIdleMovement = true;
            movement.target = {2, 0, 1};
            movement.targetTime = 1.5f;
            movement.hasHitMovement = true;
            movement.movementDir = {3, 0, 0};
            movement.movementTimeX = 1.0f;
            movement.isHit = i % 2 == 0;
        }
    }

    engine::Engine engine_{9};
    engine::SceneLoader loader_;
    bool templatesFound_ = true;
};

// One frame of animated track pieces alone: tweens, physics-step movement and texture scrolls.
void BM_TrackFrame(benchmark::State& state) {
    AnimatedTrack track;
    if (!track.ready()) {
        state.SkipWithError("cannot load the track templates from resources/");
        return;
    }
    const testing_support::AllocationCounter allocations;
    for (auto _ : state) track.frame();
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations.count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TrackFrame);

}  // namespace

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScratchSave.h"
#include "alloc/AllocationCounter.h"
#include "app/GameSession.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Log.h"
#include "game/combat/BulletBehaviour.h"
#include "game/core/EX_GameManager.h"
#include "game/player/PlayerController.h"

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

// What makes a frame busy beyond the track itself: bullets in flight and particles shown.
std::size_t bulletsAndParticles() {
    static std::vector<game::BulletBehaviour*> bullets;
    static std::vector<engine::ParticleSystem*> effects;
    bullets.clear();
    effects.clear();
    const engine::World& world = engine::context::world();
    world.findObjectsOfType(bullets);
    world.findObjectsOfType(effects);
    std::size_t count = bullets.size();
    for (const engine::ParticleSystem* effect : effects) count += effect->particleCount();
    return count;
}

float kartZ() {
    auto* manager = game::EX_GameManager::Instance();
    const game::PlayerController* kart = manager ? manager->player.get() : nullptr;
    return kart ? kart->transform().position().z : 0.0f;
}

// Where along the road the kart was during the two seconds with the most bullets and particles
// of one whole driven run.
struct Stretch {
    float from = 0, to = 0;
    bool holds(float z) const { return from <= z && z <= to; }
};

Stretch busiestStretch(app::GameSession& session) {
    constexpr std::size_t kWindow = 120;
    std::vector<float> z;
    std::vector<std::size_t> live;
    while (!driving()) session.frame(kFrame);
    while (driving()) {
        session.frame(kFrame);
        z.push_back(kartZ());
        live.push_back(bulletsAndParticles());
    }
    if (z.size() < kWindow) return {};
    std::size_t sum = 0, best = 0, bestEnd = kWindow - 1;
    for (std::size_t i = 0; i < z.size(); ++i) {
        sum += live[i];
        if (i >= kWindow) sum -= live[i - kWindow];
        if (i + 1 >= kWindow && sum > best) {
            best = sum;
            bestEnd = i;
        }
    }
    return {z[bestEnd + 1 - kWindow], z[bestEnd]};
}

// The shipped game scene on level 5 with ten levels of every upgrade (the most bullets) and the
// autoplay driver at the wheel: one iteration is one frame while the kart drives through the
// busiest stretch of the level, found by a first run. Runs that end are started again by the
// driver; frames elsewhere are not timed.
void BM_LevelFrame(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    const ScratchSave save;
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.seed = 7;
    options.savePath = save.path();
    options.presets.push_back({"levels", std::string("5")});
    for (const char* id : {"KartUp", "Rate", "Bullet", "Income"})
        options.presets.push_back({std::string("Inc") + id + "Level", 10});
    // Not finished at the end: finishing quits, and after a quit no game starts in this process.
    app::GameSession session;
    session.summary().setConsole(nullptr);  // standard output is the benchmark's report
    std::string error;
    if (!session.start(options, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // A whole run first: every pool and list reaches its size, and the busiest stretch is known.
    const Stretch busiest = busiestStretch(session);
    auto inStretch = [&busiest] { return driving() && busiest.holds(kartZ()); };

    // The frames that end a run (the stop with the best distance saved, the win two seconds later
    // with its reports and saved progress) are counted apart from the frames of driving.
    std::uint64_t drivingAllocations = 0, endAllocations = 0;
    std::int64_t drivingFrames = 0, runEnds = 0;
    std::size_t mostLive = 0;
    for (auto _ : state) {
        if (!inStretch()) {
            state.PauseTiming();
            while (!inStretch()) session.frame(kFrame);
            state.ResumeTiming();
        }
        const testing_support::AllocationCounter counter;
        session.frame(kFrame);
        if (driving()) {
            drivingAllocations += counter.count();
            ++drivingFrames;
        } else {
            endAllocations += counter.count();
            ++runEnds;
        }
        state.PauseTiming();
        mostLive = std::max(mostLive, bulletsAndParticles());
        state.ResumeTiming();
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(drivingAllocations) / static_cast<double>(drivingFrames);
    state.counters["allocations_per_run_end"] =
        runEnds ? static_cast<double>(endAllocations) / static_cast<double>(runEnds) : 0.0;
    state.counters["bullets_and_particles"] = static_cast<double>(mostLive);
    state.counters["stretch_from_z"] = busiest.from;
    engine::Log::setConsoleEnabled(true);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

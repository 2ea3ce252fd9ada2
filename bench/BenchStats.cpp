#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "game/GameComponents.h"
#include "game/economy/DPManager.h"
#include "game/economy/EX_IncrementalManager.h"
#include "game/economy/PlayerStatManager.h"

namespace {

// BulletRate as auto-fire reads it every frame: an upgrade lookup by ID, a saved design parameter
// and one curve evaluation, with the authored number of keys.
void BM_StatRead(benchmark::State& state) {
    engine::Engine engine(1);
    game::registerGameComponents();
    auto& world = engine.world();
    world.createObject("DesignParameters").addComponent<game::DPManager>();
    auto& upgrades = world.createObject("Upgrades").addComponent<game::EX_IncrementalManager>();
    for (const char* id : {"KartUp", "Rate", "Bullet", "Income"}) {
        game::Incremental inc;
        inc.ID = id;
        inc.IncreaseAmount = 25;
        inc.level = 7;
        upgrades.IncrementalList.push_back(inc);
    }
    auto& stats = world.createObject("Stats").addComponent<game::PlayerStatManager>();
    stats.FireRateCurve.keys = {{0, 0, 0.005f, 0.005f},
                                {200, 1, 0.004f, 0.004f},
                                {600, 2.5f, 0.0035f, 0.0035f},
                                {1500, 5, 0.002f, 0.002f},
                                {2000, 6, 0.002f, 0.0f}};
    stats.GateFireRateValue = 120;
    for (auto _ : state)
        benchmark::DoNotOptimize(game::PlayerStatManager::Instance()->BulletRate());
}
BENCHMARK(BM_StatRead);

}  // namespace

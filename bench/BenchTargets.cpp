/*
 * Times whole engine frames over a scene full of targets whose burns, freezes and movement are
 * kept going. The field's constructor loads a scene through its own build function, which places
 * the targets and keeps references to those that need attention, then runs warm-up frames. Each
 * later frame advances the engine by a fixed step, and at regular intervals first renews the
 * effects through those references. If a template is missing, the field reports itself not ready
 * and the benchmark is skipped.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "alloc/AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/GiftBox.h"
#include "game/combat/OrbBehaviour.h"
#include "game/core/EX_GameManager.h"
#include "game/core/EX_TimeManager.h"
#include "game/economy/DPManager.h"
#include "game/economy/EX_IncrementalManager.h"
#include "game/economy/PlayerStatManager.h"
#include "game/player/AuthoredField.h"
#include "game/player/PlayerController.h"
#include "game/services/ObjectPool.h"
#include "game/services/ParticleManager.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

// The simulated step is fixed, so the scene plays out alike however long a frame really takes to
// compute.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEachKind = 20;
// Burns and freezes last 2 s: renew them a little sooner so they never lapse.
constexpr int kRenewFrames = 110;

// The shipped target templates on a long road, 20 of each: gates standing, orb targets and gift
// boxes burning and frozen, enemy karts driving ahead of a waiting kart.
class TargetField {
public:
    // Component types are registered and the builder is set before the scene loads, since loading
    // relies on both. The ready check straight after needs build to have run by then.
    TargetField() {
        engine::Log::setConsoleEnabled(false);
        engine::registerEngineComponents();
        game::registerGameComponents();
        // The builder captures this, so the field must stay at the same address for as long as the
        // engine may call it.
        engine_.setSceneBuilder([this](engine::World& world, const std::string&) { build(world); });
        engine_.loadScene("Targets");
        if (!ready()) return;
        // That is 330 frames, so renew runs three times, at frames 110, 220 and 330, before
        // anything is measured.
        for (int i = 0; i < 3 * kRenewFrames; ++i) frame();  // pools and lists at their size
    }
    ~TargetField() { engine::Log::setConsoleEnabled(true); }

    // The templates are read from resources/, beside the working folder.
    bool ready() const { return templatesFound_; }

    void frame() {
        // The counter goes up before the test, so the first renewal comes on frame 110 and not at
        // the start. At 60 frames a second, 110 frames last about 1.83 s, just inside the 2 s of
        // an effect.
        if (++frames_ % kRenewFrames == 0) renew();
        engine_.frame(kFrame);
    }

private:
    void build(engine::World& world) {
        world.createObject("TimeManager").addComponent<game::EX_TimeManager>();
        world.createObject("DesignParameters").addComponent<game::DPManager>();
        auto& upgrades = world.createObject("Upgrades").addComponent<game::EX_IncrementalManager>();
        for (const char* id : {"KartUp", "Rate", "Bullet", "Income"}) {
            game::Incremental inc;
            inc.ID = id;
            upgrades.IncrementalList.push_back(inc);
        }
        world.createObject("Stats").addComponent<game::PlayerStatManager>();
        auto& pool = world.createObject("Pool").addComponent<game::ObjectPool>();
        auto& effects = world.createObject("Effects").addComponent<game::ParticleManager>();
        effects.KartExplosionParticle = loader_.loadTemplate(world, "KartExplosionParticle");
        pool.objectsToPool.push_back({effects.KartExplosionParticle, 4});

        GameObject& kart = world.createObject("Kart");
        kart.addComponent<engine::Rigidbody>();
        auto& player = kart.addComponent<game::PlayerController>();
        player.XPReqList = {10, 20, 30, 45, 65};
        world.createObject("GameManager").addComponent<game::EX_GameManager>().player =
            engine::Ref(&player);

        // Rows stand 12 apart: the first has its gate and orb target at z 20, its box at 26 and
        // its kart at 320; the last, with i at 19, has them at 248, 254 and 548.
        for (int i = 0; i < kEachKind; ++i) {
            const float z = 20.0f + 12.0f * static_cast<float>(i);
            const GameObject* gate = place(world, "Gate", {-2.0f, 1.0f, z});
            GameObject* orb = place(world, "OrbTarget", {2.0f, 1.0f, z});
            GameObject* box = place(world, "GiftBox", {0.0f, 1.0f, z + 6.0f});
            GameObject* enemy = place(world, "EnemyKart", {0.0f, 1.0f, 300.0f + z});
            // One missing template ends the build and leaves a partial scene, which is never
            // stepped because the constructor returns early.
            if (!gate || !orb || !box || !enemy) {
                templatesFound_ = false;
                return;
            }
            orbs_.emplace_back(orb->getComponent<game::OrbBehaviour>());
            auto* gift = box->getComponent<game::GiftBox>();
            // Health this large lets a box outlast the burns renewed on it throughout the run.
            testing_support::setAuthored(*gift, "BoxHealth", 1e9f);
            boxes_.emplace_back(gift);
            auto* rival = enemy->getComponent<game::EnemyBehaviour>();
            rival->canMove = true;
            enemies_.emplace_back(rival);
        }
    }

    // Returns null when the template cannot be loaded. The copy belongs to the world, so callers
    // must not delete it.
    GameObject* place(engine::World& world, const std::string& name, const Vec3& at) {
        GameObject* prefab = loader_.loadTemplate(world, name).get();
        if (!prefab) return nullptr;
        GameObject& copy = world.instantiate(*prefab);
        copy.transform().setPosition(at);
        return &copy;
    }

    // Fire on the orb targets and the boxes, ice on the boxes and the karts; karts that drove
    // too far go back to the start of the road.
    void renew() {
        // The damage passed is 0, as these hits are there for their fire or ice effect alone.
        for (const Ref<game::OrbBehaviour>& orb : orbs_) orb->Hit(0, game::OrbTypes::Fire);
        for (const Ref<game::GiftBox>& box : boxes_) {
            box->Hit(0, game::OrbTypes::Fire);
            box->Hit(0, game::OrbTypes::Ice);
        }
        for (const Ref<game::EnemyBehaviour>& enemy : enemies_) {
            engine::Transform& t = enemy->transform();
            const Vec3 p = t.position();
            // A kart at z 810 goes to 410 and keeps its x and y. The test runs only on renewal, so
            // a kart may pass 800 for a while in between.
            if (p.z > 800.0f) t.setPosition({p.x, p.y, p.z - 400.0f});
            enemy->freeze.Freeze({});
        }
    }

    // Declared first, so it is destroyed last, after the loader and the references into its world.
    engine::Engine engine_{11};
    engine::SceneLoader loader_;
    std::vector<Ref<game::OrbBehaviour>> orbs_;
    std::vector<Ref<game::GiftBox>> boxes_;
    std::vector<Ref<game::EnemyBehaviour>> enemies_;
    int frames_ = 0;
    // Starts true and is only ever cleared, by build.
    bool templatesFound_ = true;
};

// One frame of 80 track targets with their burns, freezes and drives.
void BM_TargetsFrame(benchmark::State& state) {
    TargetField field;
    if (!field.ready()) {
        state.SkipWithError("cannot load the target templates from resources/");
        return;
    }
    // Created after the field, so set-up and warm-up allocations stay out of the figure.
    const testing_support::AllocationCounter allocations;
    for (auto _ : state) field.frame();
    // An average over the frames: 5 allocations in 1,000 frames show as 0.005, so even rare ones
    // leave a trace.
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations.count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TargetsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

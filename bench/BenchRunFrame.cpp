/*
 * Measures whole engine frames of a crowded run: a kart that steers and fires, 200 targets that
 * never go away and 50 bullets kept in flight. The scene is built in code through the engine's
 * scene builder, with the bullet, orb and hit effects loaded as templates. Each benchmark frame
 * first replaces finished bullets, then moves the kart back if it has driven far enough, and last
 * runs the engine frame. Construction also plays the warm-up, so the timed loop starts in a steady
 * state. Allocations and target hits are reported per frame.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../tests/game/player/AuthoredField.h"
#include "alloc/AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ui/Label.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "game/combat/BulletBehaviour.h"
#include "game/core/EX_GameManager.h"
#include "game/core/EX_TimeManager.h"
#include "game/core/IDamageable.h"
#include "game/economy/CheatManager.h"
#include "game/economy/DPManager.h"
#include "game/economy/EX_IncrementalManager.h"
#include "game/economy/PlayerStatManager.h"
#include "game/player/EX_CameraManager.h"
#include "game/player/PlayerController.h"
#include "game/services/ObjectPool.h"
#include "game/services/ParticleManager.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBulletsInFlight = 50;
// The column count also sets the number of bullet lanes, so changing it moves the bullets as well
// as the targets.
constexpr int kTargetColumns = 10;
constexpr int kTargetRows = 20;
// The kart is put back by this much whenever it has driven past the target field.
constexpr float kLap = 40.0f;

// A simple damageable target: counts every hit and stays, so the field stays full.
class BenchTarget final : public engine::Behaviour, public game::IDamageable {
public:
    // Ignores the damage and the orb type, so no hit can remove a target and the load stays the
    // same over time.
    void Hit(float, game::OrbTypes) override { ++hits; }
    // Shared by all targets and never reset, even between runs in one process, so a reader has to
    // take the difference of two values.
    static inline std::uint64_t hits = 0;
};

// Holds the first finger down and sweeps it from side to side.
class SweepingFinger final : public engine::InputSource {
public:
    void poll(engine::Input& input, std::uint64_t frame) override {
        input.pressPointer({540, 960});
        // The sine repeats about every 126 frames (2π / 0.05), so the finger goes from side to
        // side and back in roughly two seconds.
        input.movePointer({12.0f * std::sin(static_cast<float>(frame) * 0.05f), 0.0f});
    }
};

// The game's managers, the full kart (driving, orb stack, firing), 200 targets ahead of it and
// a top-up of pooled bullets that keeps 50 in flight.
class BusyRun {
public:
    // The components are registered and the builder set before loadScene, because build() loads
    // templates and adds components. The bullet handle is tested right after loadScene and before
    // the first frame, since topping up dereferences it.
    BusyRun() {
        engine::Log::setConsoleEnabled(false);
        engine::registerEngineComponents();
        game::registerGameComponents();
        engine_.setInputSource(&finger_);
        engine_.setSceneBuilder([this](engine::World& world, const std::string&) { build(world); });
        engine_.loadScene("Busy");
        if (!ready()) return;
        // The bullet slots start empty, so this first frame already launches all 50 bullets.
        frame();
        game::EX_GameManager::Instance()->StartGame();
        // 3000 frames are 50 seconds of play at 60 frames a second.
        for (int i = 0; i < 3000; ++i) frame();  // every pool and list has grown to its size
    }
    // Also runs after the constructor's early return, so the console comes back on when the
    // template was not found.
    ~BusyRun() { engine::Log::setConsoleEnabled(true); }

    // The templates are read from resources/, beside the working folder.
    bool ready() const { return static_cast<bool>(bullet_); }

    // The top-up and the lap are part of the timed work, so their cost is included in the reported
    // frame time.
    void frame() {
        topUpBullets();
        lapKart();
        engine_.frame(kFrame);
    }

private:
    void build(engine::World& world) {
        world.createObject("TimeManager").addComponent<game::EX_TimeManager>();
        world.createObject("DesignParameters").addComponent<game::DPManager>().BaseFireRate = 8;
        world.createObject("Cheats").addComponent<game::CheatManager>();
        world.createObject("CameraRig").addComponent<game::EX_CameraManager>();
        auto& upgrades = world.createObject("Upgrades").addComponent<game::EX_IncrementalManager>();
        for (const char* id : {"KartUp", "Rate", "Bullet", "Income"}) {
            game::Incremental inc;
            inc.ID = id;
            inc.IncreaseAmount = 1;
            upgrades.IncrementalList.push_back(inc);
        }
        world.createObject("Stats").addComponent<game::PlayerStatManager>();
        // Has to come before buildKart, which copies the bullet handle loaded here into the kart.
        buildEffectsAndPool(world);
        buildKart(world);
        buildTargets(world);
    }

    void buildEffectsAndPool(engine::World& world) {
        bullet_ = loader_.loadTemplate(world, "Bullet");
        auto& pool = world.createObject("Pool").addComponent<game::ObjectPool>();
        // Twice the number kept in flight, which leaves 50 more for the kart's own shots from the
        // same template.
        pool.objectsToPool.push_back({bullet_, 2 * kBulletsInFlight});
        auto& effects = world.createObject("Effects").addComponent<game::ParticleManager>();
        using Effect = Ref<GameObject> game::ParticleManager::*;
        // Pointers to members let one loop load each effect, store it in its own field of the
        // manager and list the same handle in the pool.
        const std::pair<Effect, const char*> hits[] = {
            {&game::ParticleManager::BulletHit, "BulletHit"},
            {&game::ParticleManager::FireHit, "FireHit"},
            {&game::ParticleManager::IceHit, "IceHit"},
            {&game::ParticleManager::LightningHit, "LightningHit"},
            {&game::ParticleManager::HitParticle, "HitParticle"}};
        for (const auto& [effect, name] : hits) {
            effects.*effect = loader_.loadTemplate(world, name);
            pool.objectsToPool.push_back({effects.*effect, 40});
        }
    }

    void buildKart(engine::World& world) {
        GameObject& root = world.createObject("Kart");
        root.setTag("Player");
        root.transform().setPosition({0, 1, 0});
        root.addComponent<engine::Rigidbody>();
        root.addComponent<engine::BoxCollider>().size = Vec3(1.4f, 1.0f, 2.2f);
        auto& kart = root.addComponent<game::PlayerController>();
        // Kept as a member because the top-up and the lap read the kart's position every frame,
        // and the game manager is given the same handle.
        kart_ = engine::Ref(&kart);
        kart.XPReqList = {10, 20, 30};
        kart.BulletPrefab = bullet_;

        GameObject& model = world.createObject("Model", &root.transform());
        game::PlayerController::Karts entry;
        entry.KartParent = engine::Ref(&model);
        entry.Body = engine::Ref(&world.createObject("Body", &model.transform()));
        entry.Chibi = engine::Ref(&world.createObject("Chibi", &model.transform()));
        for (int i = 0; i < 4; ++i) {
            entry.Wheels.emplace_back(&world.createObject("Wheel", &model.transform()));
            GameObject& anchor = world.createObject("OrbPos", &model.transform());
            // The anchors trail behind the kart at z -1.6, -2.5, -3.4 and -4.3, and move with it
            // as children of the model.
            anchor.transform().setLocalPosition({0, 0.5f, -1.6f - 0.9f * static_cast<float>(i)});
            entry.OrbPosList.emplace_back(&anchor);
        }
        kart.KartList.push_back(entry);

        std::vector<Ref<GameObject>> holders;
        // One holder for each of the four anchors. Unlike the anchors they have no parent, so the
        // kart's transform does not carry them along.
        for (int i = 0; i < 4; ++i) holders.emplace_back(&world.createObject("OrbHolder"));
        GameObject& muzzle = world.createObject("Muzzle", &root.transform());
        muzzle.transform().setLocalPosition({0, 0, 1.5f});
        kart.BulletSpawnPos = engine::Ref(&muzzle);
        GameObject& texts = world.createObject("Texts", &root.transform());
        GameObject& floating = world.createAsset("FloatingText");
        floating.addComponent<engine::Label>();
        // These fields are reached by name as strings, so renaming one in the kart means changing
        // it here by hand.
        testing_support::setAuthored(kart, "runSpeedSideways", 1.3f);
        testing_support::setAuthored(kart, "OrbHolderList", holders);
        testing_support::setAuthored(kart, "OrbPrefab", loader_.loadTemplate(world, "Orb"));
        testing_support::setAuthored(kart, "CanvasT", Ref<GameObject>(&texts));
        testing_support::setAuthored(kart, "EvolveText", Ref<GameObject>(&floating));

        // Made after the kart, because it needs the handle to it.
        auto& manager = world.createObject("GameManager").addComponent<game::EX_GameManager>();
        manager.player = kart_;
    }

    void buildTargets(engine::World& world) {
        for (int row = 0; row < kTargetRows; ++row) {
            for (int column = 0; column < kTargetColumns; ++column) {
                GameObject& target = world.createObject("Target");
                // The columns stand at x -4 to 5, one unit apart, and the rows at z 10 to 48, two
                // units apart.
                target.transform().setPosition({-4.0f + static_cast<float>(column), 1.0f,
                                                10.0f + 2.0f * static_cast<float>(row)});
                target.addComponent<engine::BoxCollider>().size = Vec3(0.5f);
                target.addComponent<BenchTarget>();
            }
        }
    }

    // Bullets that finished have gone back to the pool: launch fresh ones in their place.
    void topUpBullets() {
        game::ObjectPool* pool = game::ObjectPool::Instance();
        const Vec3 kart = kart_->transform().position();
        // The slot number alone decides lane, row and type. Slot 23 gets lane 3 and row 2, so x is
        // -1.5 and z is 11.5 ahead of the kart, and its type is 23 % 4 = 3.
        for (std::size_t i = 0; i < bullets_.size(); ++i) {
            GameObject* flying = bullets_[i].get();
            // An empty handle, as on the first call, and an inactive bullet both count as a free
            // slot.
            if (flying && flying->activeSelf()) continue;
            // Ten lanes between the target columns, five rows apart in depth.
            const Vec3 at{-4.5f + static_cast<float>(i % kTargetColumns), 1.0f,
                          kart.z + 1.5f + 5.0f * static_cast<float>(i / kTargetColumns)};
            // The result is used at once, so the pool must be able to supply a bullet whenever a
            // slot is free, and the template must carry a BulletBehaviour.
            GameObject* bullet =
                pool->GetPooledObject(*bullet_, at, engine::Quat(1, 0, 0, 0), nullptr);
            auto* behaviour = bullet->getComponent<game::BulletBehaviour>();
            behaviour->BulletType = static_cast<game::OrbTypes>(i % 4);
            behaviour->DMG = 1;
            behaviour->SetBullet();
            bullets_[i] = engine::Ref(bullet);
        }
    }

    void lapKart() {
        engine::Transform& t = kart_->transform();
        const Vec3 p = t.position();
        // Keeps the overshoot and the sideways position: a kart at z 40.3 goes on from 0.3.
        if (p.z > kLap) t.setPosition({p.x, p.y, p.z - kLap});
    }

    // Declared first and so destroyed last, after the loader and the handles below it.
    engine::Engine engine_{7};
    engine::SceneLoader loader_;
    SweepingFinger finger_;
    Ref<game::PlayerController> kart_;
    Ref<GameObject> bullet_;
    std::array<Ref<GameObject>, kBulletsInFlight> bullets_;
};

// One frame of a busy run: the kart steering and firing, 50 bullets in flight and 200 targets.
void BM_RunFrame_Busy(benchmark::State& state) {
    // Building the run includes its 3000 warm-up frames, and all of it happens before the timed
    // loop.
    BusyRun run;
    if (!run.ready()) {
        state.SkipWithError("cannot load the bullet template from resources/");
        return;
    }
    const testing_support::AllocationCounter allocations;
    // Hits from the warm-up and from earlier calls of this benchmark are already in the total, so
    // they are subtracted at the end.
    const std::uint64_t hitsBefore = BenchTarget::hits;
    for (auto _ : state) run.frame();
    const auto frames = static_cast<double>(state.iterations());
    // The right side of an assignment is evaluated first, so the count is read before the new
    // counter entry allocates.
    state.counters["allocations_per_frame"] = static_cast<double>(allocations.count()) / frames;
    state.counters["hits_per_frame"] = static_cast<double>(BenchTarget::hits - hitsBefore) / frames;
}
BENCHMARK(BM_RunFrame_Busy);

}  // namespace

/*
 * Builds the kart test scene and drives it frame by frame. The constructor only installs the
 * assets, the input and the scene builder; load() then calls buildScene(), which creates the
 * managers, the bullet and its pool, and the kart through buildKart(). Input set by the finger
 * helpers waits in TestInput until the next frame polls it. RecordedTrace collects the events
 * emitted meanwhile, for tests to look up by name.
 */
#include "game/player/KartFixture.h"

#include <string>

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ui/Label.h"
#include "game/combat/BulletBehaviour.h"
#include "game/core/EX_TimeManager.h"
#include "game/economy/CheatManager.h"
#include "game/economy/DPManager.h"
#include "game/economy/EX_IncrementalManager.h"
#include "game/economy/PlayerStatManager.h"
#include "game/player/AuthoredField.h"
#include "game/player/EX_CameraManager.h"
#include "game/services/ObjectPool.h"

namespace testing_support {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

// Reduces an event's fields to the first text and the first number. Without such a field the text
// stays empty and the number zero, so a recorded zero may also mean that there was none.
void RecordedTrace::event(std::string_view name, std::initializer_list<engine::TraceField> fields) {
    Event e{std::string(name), engine::context::time().frameCount(), "", 0.0};
    bool haveText = false;
    bool haveNumber = false;
    for (const engine::TraceField& field : fields) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string_view>) {
                    // Copied into a string because the field holds only a view, while the event is
                    // kept after this call.
                    if (!haveText) e.text = std::string(v);
                    haveText = true;
                } else if constexpr (!std::is_same_v<V, bool>) {
                    if (!haveNumber) e.number = static_cast<double>(v);
                    haveNumber = true;
                }
            },
            field.value);
    }
    events.push_back(std::move(e));
}

// Returns copies in the order of emission, so the result stays valid while further events are
// recorded.
std::vector<RecordedTrace::Event> RecordedTrace::named(std::string_view name) const {
    std::vector<Event> out;
    for (const Event& e : events) {
        if (e.name == name) out.push_back(e);
    }
    return out;
}

KartFixture::KartFixture() : EngineFixture(4321) {
    engine.setAssetLoader(&assets);
    assets.available["Levels/Level_1"] = true;
    engine.setInputSource(&input);
    // The scene's name is ignored, so whatever name is loaded gives this same scene. The builder
    // keeps a pointer to the fixture, and runs only when a scene is loaded.
    engine.setSceneBuilder([this](engine::World& world, const std::string&) { buildScene(world); });
}

void KartFixture::build() {
    load();
    frames(1);
}

void KartFixture::frames(int count) {
    // The step matches seconds(), which counts 60 frames to a second: seconds(0.5f) runs 30.
    for (int i = 0; i < count; ++i) engine.frame(1.0f / 60.0f);
}

engine::BoxCollider& KartFixture::placeVolume(const char* name, const char* tag, float z) {
    GameObject& object = engine.world().createObject(name);
    object.setTag(tag);
    object.transform().setPosition({0, 1, z});
    auto& volume = object.addComponent<engine::BoxCollider>();
    volume.size = {10, 2, 1};
    // Returned so that a test can change the volume further before running frames.
    return volume;
}

void KartFixture::dragFirstFinger(engine::Vec2 delta) {
    // The delta is captured by value because the function runs in later frames, after this call
    // has returned. Setting it replaces an earlier drag.
    input.each = [delta](engine::Input& in) {
        in.pressPointer({540, 960});
        in.movePointer(delta);
    };
}

void KartFixture::liftFingers() {
    // The drag has to be cleared as well, or it would press the pointer again in the frames after
    // the release. The release itself happens at the next poll and not during this call.
    input.each = nullptr;
    input.once = [](engine::Input& in) {
        in.releasePointer();
        for (int i = 0; i < in.touchCount(); ++i) in.removeTouch(in.touch(i).id);
    };
}

// The order matters. The bullet template and the pool must exist before buildKart(), which hands
// the template to the kart and adds the floating text to the pool. The game manager comes last
// because it takes the reference to the finished kart.
void KartFixture::buildScene(engine::World& world) {
    world.createObject("TimeManager").addComponent<game::EX_TimeManager>();
    world.createObject("DesignParameters").addComponent<game::DPManager>();
    world.createObject("Cheats").addComponent<game::CheatManager>();
    world.createObject("CameraRig").addComponent<game::EX_CameraManager>();
    auto& upgrades = world.createObject("Upgrades").addComponent<game::EX_IncrementalManager>();
    for (const char* id : {"KartUp", "Rate", "Bullet", "Income"}) {
        game::Incremental inc;
        inc.ID = id;
        inc.IncreaseAmount = 1;
        upgrades.IncrementalList.push_back(inc);
    }
    engine.settings().setInt("IncBulletLevel", 1);
    world.createObject("Stats").addComponent<game::PlayerStatManager>();

    GameObject& bullet = world.createAsset("Bullet");
    bullet.addComponent<engine::Rigidbody>();
    bullet.addComponent<engine::BoxCollider>().size = Vec3(0.3f);
    bullet.addComponent<game::BulletBehaviour>();
    bulletTemplate_ = engine::Ref(&bullet);
    auto& pool = world.createObject("Pool").addComponent<game::ObjectPool>();
    pool.objectsToPool.push_back({engine::Ref(&bullet), 8});

    buildKart(world);
    auto& manager = world.createObject("GameManager").addComponent<game::EX_GameManager>();
    manager.player = kart_;
}

void KartFixture::buildKart(engine::World& world) {
    GameObject& root = world.createObject("Kart");
    root.setTag("Player");
    root.transform().setPosition({0, 1, 0});
    root.addComponent<engine::Rigidbody>();
    root.addComponent<engine::BoxCollider>().size = Vec3(1.4f, 1.0f, 2.2f);
    auto& kart = root.addComponent<game::PlayerController>();
    kart_ = engine::Ref(&kart);
    kart.XPReqList = {10, 20, 30};

    // The visual root comes first, as on the shipped kart: stuns and skids turn it.
    GameObject& models = world.createObject("Models", &root.transform());
    for (int m = 0; m < kModels; ++m) {
        GameObject& model = world.createObject("Model" + std::to_string(m), &models.transform());
        game::PlayerController::Karts entry;
        entry.KartParent = engine::Ref(&model);
        entry.Body = engine::Ref(&world.createObject("Body", &model.transform()));
        entry.Chibi = engine::Ref(&world.createObject("Chibi", &model.transform()));
        GameObject& rocket = world.createObject("Rocket", &entry.Body->transform());
        rocket.setActive(false);
        entry.Rockets.emplace_back(&rocket);
        for (const float x : {-0.8f, 0.8f}) {
            GameObject& wheel = world.createObject("Wheel", &model.transform());
            wheel.transform().setLocalPosition({x, -0.45f, 0.7f});
            entry.Wheels.emplace_back(&wheel);
        }
        GameObject& column = world.createObject("OrbPositions", &model.transform());
        for (int i = 0; i < 4; ++i) {
            GameObject& anchor =
                world.createObject("OrbPos" + std::to_string(i), &column.transform());
            // Measured from the model, the four anchors lie at z -1.6, -2.5, -3.4 and -4.3, one
            // behind the other.
            anchor.transform().setLocalPosition({0, 0.5f, -1.6f - 0.9f * static_cast<float>(i)});
            entry.OrbPosList.emplace_back(&anchor);
        }
        kart.KartList.push_back(entry);
    }

    std::vector<Ref<GameObject>> holderList;
    for (int i = 0; i < 4; ++i) {
        GameObject& holder = world.createObject("OrbHolder" + std::to_string(i));
        // The holders have no parent, so these are world positions: z -0.6, -1.5, -2.4 and -3.3,
        // with the same 0.9 spacing as the anchors. Moving the kart's transform does not carry
        // them along.
        holder.transform().setPosition({0, 1.5f, -0.6f - 0.9f * static_cast<float>(i)});
        holderList.emplace_back(&holder);
    }
    holders_ = holderList;

    GameObject& muzzle = world.createObject("Muzzle", &root.transform());
    muzzle.transform().setLocalPosition({0, 0.5f, 1.5f});
    kart.BulletSpawnPos = engine::Ref(&muzzle);
    kart.BulletPrefab = bulletTemplate_;

    GameObject& evolveBurst = world.createObject("EvolveBurst", &root.transform());
    // The burst's object stays active, so it is this flag that keeps it from playing at the start.
    // The boost and stun effects below are held back by switching their objects off.
    evolveBurst.addComponent<engine::ParticleSystem>().playOnAwake = false;
    kart.EvolveParticle = engine::Ref(&evolveBurst);

    // Each pair joins an object's name with the address of the kart's field for it, so one loop
    // body builds both effects and stores them in the right field.
    for (auto [name, particle] :
         {std::pair{"Boost", &kart.BoostParticle}, std::pair{"Stunned", &kart.StunnedParticle}}) {
        GameObject& effect = world.createObject(name, &root.transform());
        effect.addComponent<engine::ParticleSystem>().looping = true;
        effect.setActive(false);
        *particle = engine::Ref(&effect);
    }

    GameObject& texts = world.createObject("Texts", &root.transform());
    texts_ = engine::Ref(&texts);
    GameObject& floating = world.createAsset("FloatingText");
    floating.addComponent<engine::Label>();
    if (auto* pool = world.findObjectOfType<game::ObjectPool>())
        pool->objectsToPool.push_back({engine::Ref(&floating), 2});

    // These fields are private to the kart, so they are set by name. Each write is checked because
    // a renamed or retyped field would otherwise stay at its default without notice.
    EXPECT_TRUE(setAuthored(kart, "runSpeedSideways", kRunSensitivity));
    EXPECT_TRUE(setAuthored(kart, "OrbHolderList", holderList));
    EXPECT_TRUE(setAuthored(kart, "OrbPrefab", loader.loadTemplate(world, "Orb")));
    // Wrapped in a Ref explicitly, since the type of the argument must be exactly that of the
    // field for the write to take place.
    EXPECT_TRUE(setAuthored(kart, "CanvasT", Ref<GameObject>(&texts)));
    EXPECT_TRUE(setAuthored(kart, "EvolveText", Ref<GameObject>(&floating)));
}

}  // namespace testing_support

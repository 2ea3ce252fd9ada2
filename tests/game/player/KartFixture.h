#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"
#include "game/core/EX_GameManager.h"
#include "game/player/PlayerController.h"
#include "support/EngineFixture.h"
#include "support/GameFixture.h"

namespace testing_support {

// Keeps the trace events of a test, with the frame each was emitted in.
class RecordedTrace final : public engine::TraceSink {
public:
    struct Event {
        std::string name;
        std::uint64_t frame;
        std::string text;  // the first text field, if any
        double number;     // the first number field, if any
    };
    RecordedTrace() { engine::Trace::setSink(this); }
    ~RecordedTrace() override { engine::Trace::setSink(nullptr); }
    void event(std::string_view name, std::initializer_list<engine::TraceField> fields) override;
    std::vector<Event> named(std::string_view name) const;

    std::vector<Event> events;
};

// Feeds the input a test sets up, applied at the start of every frame as a backend would.
class TestInput final : public engine::InputSource {
public:
    void poll(engine::Input& input, std::uint64_t) override {
        if (each) each(input);
        if (once) once(input);
        once = nullptr;
    }
    std::function<void(engine::Input&)> each;
    std::function<void(engine::Input&)> once;
};

// A small game scene built in code around a complete kart: four kart models under one visual root
// (body with a rocket, rider, two wheels and a column of four orb anchors each), four orb holders,
// a muzzle, an evolution burst, boost and stun effects (switched off), a floating-text surface,
// the orb template from the resources, a bullet template in the object pool, and the managers the
// kart reads. XPReqList is [10, 20, 30]; the "Bullet" upgrade starts at level 1 (orb value 2).
class KartFixture : public EngineFixture<> {
protected:
    static constexpr int kModels = 4;
    static constexpr float kRunSensitivity = 0.5f;

    KartFixture();

    // Loads the scene without running a frame: the kart has not started yet.
    void load() { engine.loadScene("Game"); }
    // Loads the scene and runs its first frame: the kart's start-up.
    void build();
    void frames(int count);
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    void play() { game().state = game::EX_GameManager::STATE::Play; }

    // The first finger, held down and moved by `delta` pixels in every frame from now on.
    void dragFirstFinger(engine::Vec2 delta);
    void liftFingers();

    // A contact volume across the road at z, on an object of that name and tag.
    engine::BoxCollider& placeVolume(const char* name, const char* tag, float z);
    engine::RecordingHaptics& haptics() {
        return static_cast<engine::RecordingHaptics&>(engine.haptics());
    }

    game::PlayerController& kart() { return *kart_; }
    engine::Rigidbody& body() { return *kart_->getComponent<engine::Rigidbody>(); }
    engine::Vec3 velocity() { return body().velocity; }
    game::EX_GameManager& game() { return *game::EX_GameManager::Instance(); }
    engine::GameObject& holder(int i) { return *holders_[static_cast<std::size_t>(i)]; }
    engine::GameObject& textSurface() { return *texts_; }
    engine::GameObject& bulletTemplate() { return *bulletTemplate_; }

    FakeAssets assets;
    TestInput input;
    RecordedTrace trace;

protected:
    // The scene the fixture's loads build; a derived fixture may build it and add to it.
    void buildScene(engine::World& world);

private:
    void buildKart(engine::World& world);

    engine::Ref<game::PlayerController> kart_;
    std::vector<engine::Ref<engine::GameObject>> holders_;
    engine::Ref<engine::GameObject> texts_;
    engine::Ref<engine::GameObject> bulletTemplate_;
};

}  // namespace testing_support

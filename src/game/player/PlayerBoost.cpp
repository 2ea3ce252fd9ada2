// The kart's boost pads and ramp jumps: timed sequences of tweens started by its contacts.

#include <string>

#include "engine/core/EngineContext.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ui/RenderTweens.h"
#include "engine/services/Trace.h"
#include "engine/tween/TweenEngine.h"
#include "game/core/EX_TimeManager.h"
#include "game/player/EX_CameraManager.h"
#include "game/player/PlayerController.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundBank.h"

namespace game {

namespace {

constexpr float kBoostSeconds = 1.0f;
constexpr float kBoostFieldOfView = 90.0f;
constexpr float kRunFieldOfView = 70.0f;
// The emission rate the boost particles climb to in the first half second.
constexpr int kBoostEmission = 25;
// The jump's time unit: shorter when boosting, so a boosted jump is quicker.
constexpr float kJumpUnit = 0.125f;
constexpr float kBoostedJumpUnit = 0.1f;
// The height at which a jump ends and the landing particles appear.
constexpr float kRestHeight = 1.0f;

engine::TweenEngine& tweens() {
    return engine::context::tweens();
}

engine::Haptics& haptics() {
    return engine::context::haptics();
}

EX_CameraManager* cameraRig() {
    return EX_CameraManager::Instance();
}

void setRocketsActive(PlayerController::Karts* kart, bool active) {
    if (!kart) return;
    for (const engine::Ref<engine::GameObject>& rocket : kart->Rockets) {
        if (rocket) rocket->setActive(active);
    }
}

void setEmission(const engine::Ref<engine::GameObject>& particle, int rate) {
    engine::GameObject* object = particle.get();
    auto* system = object ? object->getComponent<engine::ParticleSystem>() : nullptr;
    if (system) system->emissionRate = static_cast<float>(rate);
}

// Turns a part back to zero local rotation in 0.1 seconds; Jump's roll waits that long before it
// starts.
void levelOut(const engine::Ref<engine::GameObject>& part) {
    if (part) tweens().localRotate(*part, engine::Vec3(0.0f), 0.1f);
}

}  // namespace

// Sets the boost speed at once, while the lens, viewpoint and particles build up through tweens.
// Two timers of kBoostSeconds follow, one for the shake with its long haptic and one that ends the
// boost through BoostDeactivate.
void PlayerController::CollectBoost(engine::Transform& Boost) {
    // The callback holds a Ref and tests it, since the pad may be gone by the time the tween
    // completes.
    const engine::Ref<engine::GameObject> pad(&Boost.gameObject());
    tweens().scale(Boost.gameObject(), 0.1f, 0.1f).onComplete([pad] {
        if (pad) pad->setActive(false);
    });
    // Both timers below test this flag when they fire and do nothing if the boost has been ended
    // by then.
    HasBoost = true;
    SoundBank::play(Sound::Boost);
    CarSpeed = BoostSpeed;
    currentSpeed = BoostSpeed;
    if (engine::Camera* camera = engine::Camera::main())
        engine::tweenFieldOfView(*camera, kBoostFieldOfView, 0.5f);
    if (auto* rig = cameraRig()) rig->ChangeCamState(EX_CameraManager::CameraState::Boost, 1.0f);
    const engine::Ref<PlayerController> self(this);
    EX_TimeManager::After(kBoostSeconds, [self] {
        if (!self || !self->HasBoost) return;
        if (auto* rig = cameraRig()) rig->CamShake(4.0f, 0.075f, 40, 90);
        haptics().playConstant(0.35f, 0.15f, 5.0f);
    });
    haptics().playConstant(0.35f, 0.15f, 0.25f);
    if (BoostParticle) BoostParticle->setActive(true);
    tweens().value(0, kBoostEmission, 0.5f, [self](int rate) {
        if (self) setEmission(self->BoostParticle, rate);
    });
    setRocketsActive(CurrentKart(), true);
    EX_TimeManager::After(kBoostSeconds, [self] {
        if (self && self->HasBoost) self->BoostDeactivate(false);
    });
    engine::Trace::emit("boost", {{"speed", BoostSpeed}});
}

// Undoes what CollectBoost set up, mostly over half a second. The flag is cleared first, and
// inLevelEnd picks the finish viewpoint in place of the running one.
void PlayerController::BoostDeactivate(bool inLevelEnd) {
    HasBoost = false;
    engine::Camera* camera = engine::Camera::main();
    if (camera) {
        // Tweens still running on the camera are brought to their end first, so an unfinished
        // widening cannot compete with the narrowing that follows. This has to precede
        // ChangeCamState, whose new tweens could otherwise be completed too.
        tweens().complete(camera->gameObject());
        engine::tweenFieldOfView(*camera, kRunFieldOfView, 0.5f);
    }
    if (auto* rig = cameraRig()) {
        using State = EX_CameraManager::CameraState;
        rig->ChangeCamState(inLevelEnd ? State::Finish : State::Run, 0.5f);
    }
    const engine::Ref<PlayerController> self(this);
    // Starts from the speed at this moment and lowers both speed fields together, so the kart
    // slows smoothly instead of dropping to DefaultSpeed in one step.
    tweens().value(CarSpeed, DefaultSpeed, 0.5f, [self](float speed) {
        if (!self) return;
        self->CarSpeed = speed;
        self->currentSpeed = speed;
    });
    setRocketsActive(CurrentKart(), false);
    // The emission stops at once; the particles alive then fade before the object switches off.
    tweens()
        .value(0, 0, 0.5f,
               [self](int rate) {
                   // A tween from 0 to 0 serves as a half-second timer that keeps writing a zero
                   // rate.
                   if (self) setEmission(self->BoostParticle, rate);
               })
        .onComplete([self] {
            if (self && self->BoostParticle) self->BoostParticle->setActive(false);
        });
}

// Lays out the whole flight at once as delayed tweens, timed in units of u. The kart rises until
// 1.4u, starts down at 2.2u and touches the ground at 6.2u, when land takes over: 0.775 seconds
// normally, 0.62 when boosting.
void PlayerController::Jump(const std::string& rampType) {
    // Stays false until the hop in land is over, and the sideways speed for the air lasts just as
    // long.
    grounded = false;
    currentSpeedSideways = airSpeedSideways;
    engine::Trace::emit("jump", {{"type", std::string_view(rampType)}});
    SoundBank::play(Sound::Jump);
    Karts* kart = CurrentKart();
    if (kart) {
        levelOut(kart->Body);
        levelOut(kart->KartParent);
        levelOut(kart->Chibi);
    }
    const float u = HasBoost ? kBoostedJumpUnit : kJumpUnit;
    engine::GameObject& self = gameObject();
    engine::GameObject* rider = kart ? kart->Chibi.get() : nullptr;
    const auto in = engine::Ease::InQuad;
    // The nose tips to -30 degrees by 0.5u; the later turn to 10 degrees is delayed by exactly
    // that time, so the two never overlap.
    tweens().rotate(self, {-30.0f, 0.0f, 0.0f}, 0.5f * u).setEase(in);
    tweens().moveY(self, 4.0f, 1.4f * u).setEase(in);
    // The rider's four relative moves, two here and two in land, add up to zero (-0.2 + 0.5 - 0.6
    // + 0.3), which brings the rider back to its starting height. Changing one means rebalancing
    // the others.
    if (rider) tweens().localMoveY(*rider, -0.2f, 1.4f * u).setRelative().setEase(in);
    if (kart && kart->KartParent && (rampType == "Left" || rampType == "Right")) {
        // Left and right ramps roll the kart one full turn in opposite directions; other ramp
        // types give no roll. The roll ends during the landing hop, 0.925 seconds after an
        // unboosted take-off.
        const float turn = rampType == "Left" ? 360.0f : -360.0f;
        tweens()
            .localRotate(*kart->KartParent, {0.0f, 0.0f, turn}, 6.6f * u,
                         engine::RotateMode::FullTurn)
            .setRelative()
            .setDelay(0.1f);
    }
    tweens().rotate(self, {10.0f, 0.0f, 0.0f}, 4.0f * u).setDelay(0.5f * u).setEase(in);
    if (rider)
        tweens().localMoveY(*rider, 0.5f, 4.0f * u).setRelative().setDelay(2.0f * u).setEase(in);
    const engine::Ref<PlayerController> kartRef(this);
    tweens()
        .moveY(self, kRestHeight, 4.0f * u)
        .setDelay(2.2f * u)
        .setEase(in)
        .onComplete([kartRef, u] {
            if (kartRef) kartRef->land(u);
        });
}

// Plays the impact and then a small hop, up to 1.5 in one u and back down in the next. It takes
// the u of its jump, so a boosted jump also has the quicker hop even if the boost has ended in the
// air.
void PlayerController::land(float u) {
    haptics().playConstant(0.5f, 0.1f, 0.2f);
    SoundBank::play(Sound::Land);
    if (auto* rig = cameraRig()) rig->CamShake(0.3f, 0.2f, 40, 90);
    const engine::Vec3 p = transform().position();
    if (auto* particles = ParticleManager::Instance())
        particles->InsParticle(particles->LandParticle, {p.x, kRestHeight, p.z + 1.0f}, 2.0f);
    engine::GameObject& self = gameObject();
    const auto in = engine::Ease::InQuad;
    tweens().rotate(self, engine::Vec3(0.0f), 0.1f * u).setEase(in);
    tweens().moveY(self, 1.5f, u).setEase(in);
    Karts* kart = CurrentKart();
    if (engine::GameObject* rider = kart ? kart->Chibi.get() : nullptr) {
        tweens().localMoveY(*rider, -0.6f, 0.1f).setRelative().setEase(in);
        tweens().localMoveY(*rider, 0.3f, u).setRelative().setDelay(0.1f).setEase(in);
    }
    const engine::Ref<PlayerController> kartRef(this);
    // The delay of u lets the upward half finish before the kart comes down.
    tweens().moveY(self, kRestHeight, u).setDelay(u).setEase(in).onComplete([kartRef] {
        PlayerController* k = kartRef.get();
        if (!k) return;
        // Fire on the first grounded frame.
        k->shootTimer = 1.0f;
        // Control returns only now, 8.2u after take-off: 1.025 seconds for a normal jump, 0.82 for
        // a boosted one.
        k->grounded = true;
        k->currentSpeedSideways = k->runSpeedSideways;
    });
}

}  // namespace game

/*
 * Reacts to the kart running into a block. Interact plays the sound and knocks the kart back, and
 * with DestroyOnHit set it also counts the contact. Counting switches the collider off, raises
 * hitCounter and refreshes the label. The collider then comes back after a short pause, unless
 * this contact was the one that sinks the block.
 */
#include "game/track/Obstacles.h"

#include <string>
#include <string_view>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Haptics.h"
#include "engine/render/ui/Label.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"
#include "engine/tween/TweenEngine.h"
#include "game/core/EX_GameManager.h"
#include "game/core/EX_TimeManager.h"
#include "game/player/EX_CameraManager.h"
#include "game/player/PlayerController.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundBank.h"

namespace game {

namespace {

constexpr float kEffectHeight = 1.0f;
constexpr float kEffectSeconds = 2.0f;
constexpr float kRumbleAmplitude = 0.5f;
constexpr float kRumbleFrequency = 0.1f;
constexpr float kRumbleSeconds = 0.2f;
constexpr float kShakeSeconds = 0.3f;
constexpr float kShakeStrength = 0.2f;
constexpr int kShakeVibrato = 40;
constexpr int kShakeRandomness = 90;

}  // namespace

void Obstacles::Start() {
    showHealth();
}

void Obstacles::Interact() {
    SoundBank::play(Sound::Hit);
    knockBackKart();
    if (!DestroyOnHit) return;
    countHit();
}

// Without a kart the particles, rumble and camera shake are skipped as well, but Interact still
// counts the contact.
void Obstacles::knockBackKart() {
    EX_GameManager* game = EX_GameManager::Instance();
    PlayerController* kart = game ? game->player.get() : nullptr;
    if (!kart) {
        engine::Log::warning("Obstacles '" + gameObject().name() +
                             "': no player kart to knock back");
        return;
    }
    kart->ObstacleHit = true;
    // The speed is replaced, not reduced, so the throw does not depend on how fast the kart came
    // in.
    kart->currentSpeed = kKnockBackSpeed;
    const engine::Vec3 kartAt = kart->transform().position();
    // The effect sits halfway between the two centres: a kart at z = 10 and a block at 14 give 12.
    const float midZ = (kartAt.z + transform().position().z) * 0.5f;
    if (ParticleManager* particles = ParticleManager::Instance()) {
        particles->InsParticle(particles->ObstacleHitParticle, {kartAt.x, kEffectHeight, midZ},
                               kEffectSeconds);
    }
    engine::context::haptics().playConstant(kRumbleAmplitude, kRumbleFrequency, kRumbleSeconds);
    if (EX_CameraManager* camera = EX_CameraManager::Instance()) {
        camera->CamShake(kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness);
    }
}

void Obstacles::countHit() {
    engine::Collider* volume = getComponent<engine::Collider>();
    if (volume) volume->setEnabled(false);
    ++hitCounter;
    showHealth();
    // With a health of 3, the first two contacts leave 2 and 1 on the label and the third sinks
    // the block. The early return keeps the collider off while it sinks. A health of 0 or less
    // never matches, as the counter is at least 1 here.
    if (hitCounter == ObstacleHealth) {
        sink();
        return;
    }
    // Off for a moment, so the kart thrown back is not counted twice for one hit.
    EX_TimeManager::After(kCoolDownSeconds, [volume = engine::Ref<engine::Collider>(volume)] {
        if (engine::Collider* v = volume.get()) v->setEnabled(true);
    });
}

void Obstacles::sink() {
    // The object is moved under the road and not destroyed; the trace goes out only when the move
    // has finished.
    engine::context::tweens()
        .moveY(gameObject(), kSunkHeight, kSinkSeconds)
        .onComplete([obstacle = engine::Ref<engine::GameObject>(&gameObject())] {
            if (const engine::GameObject* o = obstacle.get()) {
                engine::Trace::emit("obstacle", {{"outcome", std::string_view("sunk")},
                                                 {"object", std::string_view(o->name())}});
            }
        });
}

void Obstacles::showHealth() {
    engine::Label* label = HealthText.get();
    if (!label) return;
    // The final contact hides the label before the block starts to sink, so a 0 is not shown.
    label->gameObject().setActive(canSink() && hitCounter < ObstacleHealth);
    label->text = std::to_string(ObstacleHealth - hitCounter);
}

void Obstacles::reflect(engine::FieldVisitor& v) {
    v.field("DestroyOnHit", DestroyOnHit);
    v.field("ObstacleHealth", ObstacleHealth);
    v.field("HealthText", HealthText);
}

}  // namespace game

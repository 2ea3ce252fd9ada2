/*
 * Runs a wall that is either shot down or crashed into. Hit lowers the health, and at zero
 * breakWall releases the money, reports to LevelEnd and switches the object off. Interact is the
 * other ending: it plays the crash and finishes the player's run. Start has to come before the
 * first hit, because it records the full health that breakWall later traces.
 */
#include "game/track/FinWall.h"

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Haptics.h"
#include "engine/render/ui/Label.h"
#include "engine/services/Trace.h"
#include "engine/tween/TweenEngine.h"
#include "game/core/EX_GameManager.h"
#include "game/economy/EX_CurrencyManager.h"
#include "game/player/EX_CameraManager.h"
#include "game/player/PlayerController.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundBank.h"
#include "game/track/LevelEnd.h"

namespace game {

namespace {

// The largest 32-bit signed integer as a float: walls never hold more.
constexpr float kMostHealth = 2147483648.0f;

engine::TweenEngine& tweens() {
    return engine::context::tweens();
}

void disableVolume(engine::GameObject& object) {
    if (auto* volume = object.getComponent<engine::Collider>()) volume->setEnabled(false);
}

// Takes a pointer to member, so callers can name a template before it is known whether a manager
// exists.
void spawnEffect(engine::Ref<engine::GameObject> ParticleManager::*effect, const engine::Vec3& at) {
    if (ParticleManager* particles = ParticleManager::Instance())
        particles->InsParticle(particles->*effect, at, 2.0f);
}

}  // namespace

void FinWall::SetWallHealth(float value) {
    _wallHealth = value;
    if (engine::Label* label = WallHealthText.get())
        label->text = EX_CurrencyManager::MoneyToText(value);
}

void FinWall::Start() {
    startHealth_ = _wallHealth;
    SetWallHealth(_wallHealth);
}

void FinWall::Hit(float DMG, OrbTypes) {
    if (broken_) return;
    // Clamping makes the test for exactly zero below reliable: 30 health less 50 damage is -20,
    // stored as 0.
    SetWallHealth(std::clamp(_wallHealth - DMG, 0.0f, kMostHealth));
    shakeWall(0.25f);
    if (_wallHealth == 0.0f) breakWall();
}

void FinWall::shakeWall(float duration) {
    engine::GameObject* wall = Wall.get();
    if (!wall) return;
    // Finishes a running shake first, so that quick hits do not start the next one from a tilted
    // wall.
    tweens().complete(*wall);
    tweens().shakeRotation(*wall, duration, engine::Vec3(5.0f), 40, 90.0f, true);
}

void FinWall::breakWall() {
    // Makes Hit return early from now on, so the wall is counted and pays out once.
    broken_ = true;
    disableVolume(gameObject());
    if (engine::GameObject* money = WallMoney.get()) {
        // Ends running tweens while the money still has its parent, before the detachment changes
        // what its local values mean.
        tweens().complete(*money);
        // Detached, the money stays on the road when this object switches off.
        money->transform().setParent(nullptr, true);
    }
    if (engine::GameObject* wall = Wall.get()) {
        wall->setActive(false);
        const engine::Vec3 at = wall->transform().position();
        spawnEffect(&ParticleManager::WaterParticle, {at.x, 0.5f, at.z});
    }
    DropMoney();
    if (EX_GameManager* game = EX_GameManager::Instance()) {
        if (LevelEnd* end = game->levelEnd.get()) end->CountBrokenWall();
    }
    engine::context::haptics().playConstant(0.5f, 0.1f, 0.2f);
    engine::Trace::emit("wall", {{"row", row}, {"health", startHealth_}});
    SoundBank::play(Sound::WallBreak);
    // Comes last, once the money is detached and everything is reported.
    gameObject().setActive(false);
}

void FinWall::DropMoney() {
    engine::GameObject* money = WallMoney.get();
    if (!money) return;
    money->setActive(true);
    // An absolute height, not a relative rise: the money ends at 1.0 wherever it started.
    tweens().moveY(*money, 1.0f, 0.1f);
}

void FinWall::Interact() {
    // Switched off before anything else, so one contact is not handled twice, even when no player
    // is found.
    disableVolume(gameObject());
    EX_GameManager* game = EX_GameManager::Instance();
    PlayerController* kart = game ? game->player.get() : nullptr;
    if (!kart) return;
    const engine::Vec3 kartAt = kart->transform().position();
    spawnEffect(&ParticleManager::HitParticle, {kartAt.x, 2.0f, kartAt.z});
    engine::context::haptics().playConstant(0.5f, 0.1f, 0.2f);
    if (auto* camera = EX_CameraManager::Instance()) camera->CamShake(0.3f, 0.2f, 40, 90);
    shakeWall(0.5f);
    kart->FinWallCrash();
    const float distance = kart->FinishRun();
    engine::Trace::emit("crash", {{"distance", distance}});
}

// Leaves out startHealth_ and broken_, which are set during play.
void FinWall::reflect(engine::FieldVisitor& v) {
    v.field("_wallHealth", _wallHealth);
    v.field("WallHealthText", WallHealthText);
    v.field("WallMoney", WallMoney);
    v.field("Wall", Wall);
    v.field("Armor", Armor);
}

}  // namespace game

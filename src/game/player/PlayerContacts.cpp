// The kart's contact handler: what the kart does with each track piece it drives into.

#include <string_view>

#include "engine/core/EngineContext.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/core/EX_GameManager.h"
#include "game/core/EX_TimeManager.h"
#include "game/core/IInteractable.h"
#include "game/economy/EX_CurrencyManager.h"
#include "game/player/EX_CameraManager.h"
#include "game/player/PlayerController.h"
#include "game/services/MoneyFlight.h"
#include "game/services/ParticleManager.h"
#include "game/track/LevelEnd.h"
#include "game/track/Ramps.h"

namespace game {

namespace {

const engine::Color kMoneyTextColor{0.0f, 1.0f, 0.0f, 1.0f};

void rigidImpact() {
    engine::context::haptics().playPreset(engine::HapticPreset::RigidImpact);
}

}  // namespace

// Interact runs before the tag reaction, and a piece may get both. A piece whose tag has no branch
// is still traced.
void PlayerController::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (auto* interactable = object.getComponent<IInteractable>()) interactable->Interact();
    engine::Trace::emit("contact", {{"tag", std::string_view(object.tag())},
                                    {"object", std::string_view(object.name())}});
    reactToTag(other);
}

// The tags are exclusive, so at most one branch applies to a given piece.
void PlayerController::reactToTag(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    ParticleManager* particles = ParticleManager::Instance();
    if (object.compareTag("Boost")) {
        // The collider goes off before the boost starts, so the same pad cannot trigger again
        // while the kart is still passing over it.
        other.setEnabled(false);
        // A pad met during a boost is spent for nothing.
        if (!HasBoost) CollectBoost(object.transform());
    } else if (object.compareTag("Ramp")) {
        other.setEnabled(false);
        const Ramps* ramp = object.getComponent<Ramps>();
        Jump(ramp ? ramp->RampType : std::string());
    } else if (object.compareTag("Banana")) {
        other.setEnabled(false);
        rigidImpact();
        // A boosted or already stunned kart bats the banana aside, so no new slip starts on top of
        // a stun. Otherwise the slip gets the piece's first child, or the piece itself when it has
        // none.
        if (HasBoost || isStunned) {
            knockAway(object, 2.0f);
        } else {
            engine::Transform* model = object.transform().child(0);
            BananaSlip(model ? model->gameObject() : object);
        }
    } else if (object.compareTag("Cone")) {
        rigidImpact();
        other.setEnabled(false);
        knockAway(object, 3.0f);
    } else if (object.compareTag("Barricade")) {
        other.setEnabled(false);
        hitBarricade(object);
    } else if (object.compareTag("Money")) {
        // With no ParticleManager the effect is an empty Ref; collectMoney looks the manager up
        // again and skips the particles, but still pays.
        collectMoney(
            other, 20.0f, "+20$",
            particles ? particles->MoneyCollectParticle : engine::Ref<engine::GameObject>());
    } else if (object.compareTag("FinMoney")) {
        collectMoney(
            other, 25.0f, "+25$",
            particles ? particles->FinMoneyCollectParticle : engine::Ref<engine::GameObject>());
    } else if (object.compareTag("EnemyStart")) {
        other.setEnabled(false);
        // The enemy is searched for upwards from the trigger; a trigger with no enemy above it is
        // merely spent.
        if (auto* enemy = object.getComponentInParent<EnemyBehaviour>()) enemy->canMove = true;
    } else if (object.compareTag("Finish")) {
        passFinishLine();
    } else if (object.compareTag("End")) {
        reachRoadEnd(other);
    }
}

void PlayerController::collectMoney(engine::Collider& pickup, float amount, const char* text,
                                    const engine::Ref<engine::GameObject>& effect) {
    pickup.setEnabled(false);
    // Read before the pickup is destroyed, because the flying money starts where it lay. The
    // particles play at the kart instead.
    const engine::Vec3 at = pickup.transform().position();
    engine::World& world = engine::context::world();
    world.destroy(pickup.gameObject());
    if (auto* currency = EX_CurrencyManager::Instance()) currency->EarnInGameMoney(amount);
    if (auto* flight = MoneyFlight::Instance()) flight->Launch(at);
    rigidImpact();
    SpawnText(text, kMoneyTextColor);
    if (auto* particles = ParticleManager::Instance())
        particles->InsParticle(effect, transform().position(), 2.0f);
}

void PlayerController::passFinishLine() {
    // With a boost running, this method ends it and does not touch the camera itself. The bar is
    // hidden either way.
    if (HasBoost) {
        BoostDeactivate(true);
    } else if (auto* camera = EX_CameraManager::Instance()) {
        camera->ChangeCamState(EX_CameraManager::CameraState::Finish, 0.35f);
    }
    const EX_GameManager* game = EX_GameManager::Instance();
    if (engine::GameObject* bar = game ? game->Kart_Bar.get() : nullptr) bar->setActive(false);
}

void PlayerController::reachRoadEnd(engine::Collider& end) {
    // Spent first, so this collider cannot enter FinishRun twice and start its timers again.
    end.setEnabled(false);
    FinishRun();
}

// The distance is the kart's z minus the LevelEnd's z: a kart stopped at z 130 with the LevelEnd
// at z 100 records and returns 30, and one short of it gives a negative number.
float PlayerController::FinishRun() {
    if (engine::Rigidbody* body = playerRb.get()) body->isKinematic = true;
    // The timers look their managers up when they fire, so they rely on neither the kart nor a
    // manager outliving the wait.
    EX_TimeManager::After(2.0f, [] {
        if (auto* game = EX_GameManager::Instance()) game->Win();
    });
    EX_TimeManager::After(0.5f, [] {
        if (auto* camera = EX_CameraManager::Instance())
            camera->ChangeCamState(EX_CameraManager::CameraState::Win, 1.0f);
    });
    EX_GameManager* game = EX_GameManager::Instance();
    // A shot still in its launch delay sets canShoot back to true when it fires; this flag is what
    // then keeps Shoot from starting another.
    if (game) game->GameFinished = true;
    RotateWheels = false;
    canShoot = false;
    LevelEnd* end = game ? game->levelEnd.get() : nullptr;
    if (!end) {
        engine::Log::warning("The run ended with no LevelEnd in the level; no distance is kept");
        return 0.0f;
    }
    const float distance = transform().position().z - end->transform().position().z;
    end->RecordDistance(distance);
    return distance;
}

}  // namespace game

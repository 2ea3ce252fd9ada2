/*
 * Drives an enemy kart whose experience doubles as its health. SetKart builds the model for a tier
 * relative to the player's, shortly after Start and again whenever the player's kart evolves.
 * Update then steps burn and freeze, moves the kart and removes it once it falls behind. Shots
 * arrive through Hit and ramming through Interact; both lead to ExplodeKart, where exploded_ makes
 * the first cause the one that counts.
 */
#include "game/combat/EnemyBehaviour.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ui/Label.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"
#include "game/combat/FillBar.h"
#include "game/core/EX_GameManager.h"
#include "game/core/EX_TimeManager.h"
#include "game/economy/EX_CurrencyManager.h"
#include "game/player/EX_CameraManager.h"
#include "game/player/PlayerController.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundBank.h"

namespace game {

namespace {

// Null while there is no game manager or no player; callers fall back to tier 0, speed 0 or no
// experience.
PlayerController* playerKart() {
    const EX_GameManager* game = EX_GameManager::Instance();
    return game ? game->player.get() : nullptr;
}

engine::MeshRenderer* rendererOf(const engine::Ref<engine::GameObject>& part) {
    engine::GameObject* object = part.get();
    return object ? object->getComponentInChildren<engine::MeshRenderer>(true) : nullptr;
}

engine::Color colorOf(const engine::MeshRenderer* renderer) {
    return renderer ? renderer->color : engine::Color(1.0f);
}

}  // namespace

void EnemyBehaviour::Karts::reflect(engine::FieldVisitor& v) {
    v.field("KartParent", KartParent);
    v.field("Body", Body);
    v.field("Wheels", Wheels);
    v.field("Chibi", Chibi);
    v.field("ChibiHairList", ChibiHairList);
}

int EnemyBehaviour::CurrentKartLevel() const {
    if (KartList.empty()) return 0;
    const PlayerController* kart = playerKart();
    const int playerTier = kart ? kart->CurrentKartIndex() : 0;
    // With five tiers, player tier 2 and KartLevel 1 give tier 3, while player tier 0 and
    // KartLevel -1 are held at 0. The result follows the player's current tier, so it can differ
    // from the model on show.
    return std::clamp(playerTier + KartLevel, 0, static_cast<int>(KartList.size()) - 1);
}

EnemyBehaviour::Karts* EnemyBehaviour::CurrentKart() {
    if (KartList.empty()) return nullptr;
    return &KartList[static_cast<std::size_t>(CurrentKartLevel())];
}

float EnemyBehaviour::Speed() const {
    const PlayerController* kart = playerKart();
    return kart ? kart->DefaultSpeed * 0.5f : 0.0f;
}

void EnemyBehaviour::Start() {
    if (EX_GameManager* game = EX_GameManager::Instance()) {
        evolveSource_ = engine::Ref(game);
        // Both callbacks hold a reference instead of a bare pointer, so they do nothing once the
        // enemy is gone.
        evolveListener_ = game->KartEvolve.addListener([self = engine::Ref<EnemyBehaviour>(this)] {
            if (self) self->SetKart();
        });
    }
    if (engine::MeshRenderer* marker = rendererOf(StartPos)) marker->enabled = false;
    EX_TimeManager::After(kSetUpDelay, [self = engine::Ref<EnemyBehaviour>(this)] {
        if (self) self->SetKart();
    });
}

void EnemyBehaviour::OnDestroy() {
    // Uses the manager the listener was added to, not whichever is current, because the id belongs
    // to that manager's signal.
    if (EX_GameManager* game = evolveSource_.get())
        game->KartEvolve.removeListener(evolveListener_);
}

void EnemyBehaviour::SetKart() {
    // The tier shown before is not looked up; hiding them all also covers a rebuild after the
    // player evolved.
    for (const Karts& tier : KartList) {
        if (tier.KartParent) tier.KartParent->setActive(false);
    }
    Karts* kart = CurrentKart();
    if (!kart) {
        engine::Log::warning("EnemyBehaviour '" + gameObject().name() + "' has no KartList");
        return;
    }
    if (kart->KartParent) kart->KartParent->setActive(true);
    shownTier_ = static_cast<std::size_t>(CurrentKartLevel());
    pickHair(*kart);
    // A rebuild restores full experience and rolls the random share anew, so earlier damage is
    // forgotten. Must precede showXP, which prints KartXP.
    maxXP = KartXP = FindKartXP();
    if (FillBar* bar = HealthSlider.get()) bar->setFillAmount(1.0f);
    showXP();
    bodyRenderer_ = engine::Ref(rendererOf(kart->Body));
    for (std::size_t i = 0; i < 2; ++i) {
        // A missing wheel leaves an empty reference, which also clears the one from the previous
        // tier.
        wheelRenderers_[i] =
            engine::Ref(i < kart->Wheels.size() ? rendererOf(kart->Wheels[i]) : nullptr);
    }
    if (kart->Wheels.size() < 2) {
        engine::Log::warning("EnemyBehaviour '" + gameObject().name() +
                             "': a tier has fewer than two wheels");
    }
    kartColor = colorOf(bodyRenderer_.get());
    // The first wheel's colour stands for both wheels when they are passed to the freeze.
    wheelColor = colorOf(wheelRenderers_[0].get());
}

void EnemyBehaviour::pickHair(const Karts& kart) {
    for (const engine::Ref<engine::GameObject>& hair : kart.ChibiHairList) {
        if (hair) hair->setActive(false);
    }
    if (kart.ChibiHairList.empty() || HairColors.empty()) {
        engine::Log::warning("EnemyBehaviour '" + gameObject().name() +
                             "' needs hair styles and HairColors");
        return;
    }
    engine::Random& random = engine::context::random();
    // Relies on the integer range leaving out its upper bound, since an index equal to the size
    // would be past the end. The shade below is drawn the same way.
    const auto style =
        static_cast<std::size_t>(random.range(0, static_cast<int>(kart.ChibiHairList.size())));
    const engine::Ref<engine::GameObject>& hair = kart.ChibiHairList[style];
    if (!hair) return;
    hair->setActive(true);
    const auto shade =
        static_cast<std::size_t>(random.range(0, static_cast<int>(HairColors.size())));
    if (engine::MeshRenderer* renderer = rendererOf(hair)) renderer->color = HairColors[shade];
}

// Adds up the player's requirements for the tiers below this one, the last of them only in part.
// For tier 3 and requirements 100, 200 and 400 it gives 300 plus a whole number from 1 to 400.
// Tier 0 adds nothing and yields 0, so such an enemy explodes at its first hit.
float EnemyBehaviour::FindKartXP() const {
    const PlayerController* kart = playerKart();
    if (!kart) return 0.0f;
    const std::vector<float>& required = kart->XPReqList;
    const std::size_t n = std::min(static_cast<std::size_t>(CurrentKartLevel()), required.size());
    float sum = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 1 < n) {
            sum += required[i];
        } else {
            // A random share of the last tier's requirement.
            sum += std::trunc(engine::context::random().range(1.0f, required[i]));
        }
    }
    return sum;
}

void EnemyBehaviour::showXP() {
    // Rounded up, so an enemy with 0.3 left counts as 1 and not as 0.
    if (engine::Label* label = XPText.get())
        label->text = EX_CurrencyManager::MoneyToText(std::ceil(KartXP)) + "XP";
}

void EnemyBehaviour::Update() {
    const float frameTime = engine::context::time().deltaTime();
    // Runs before the exploded_ test because a burn tick can itself destroy the enemy, and the
    // rest of the frame must then be skipped.
    if (burn.hasFireEffect) burn.Step(frameTime, *this);
    if (exploded_) return;
    if (freeze.hasIceEffect) {
        freeze.Step(frameTime, {{bodyRenderer_, kartColor},
                                {wheelRenderers_[0], wheelColor},
                                {wheelRenderers_[1], wheelColor}});
    }
    if (canMove) {
        turnWheels(Speed() * speedFactor());
        Move();
    }
    if (leftBehind()) gameObject().world().destroy(gameObject());
}

void EnemyBehaviour::turnWheels(float degrees) {
    // Turns the wheels of the model on show, not of CurrentKart, which may already point to
    // another tier. The test also covers an empty KartList.
    if (shownTier_ >= KartList.size()) return;
    const engine::Quat spin = engine::quatFromEuler({degrees, 0.0f, 0.0f});
    for (const engine::Ref<engine::GameObject>& wheel : KartList[shownTier_].Wheels) {
        if (!wheel) continue;
        engine::Transform& t = wheel->transform();
        // Multiplying on the right spins the wheel about its own x axis, whatever way it is
        // already turned.
        t.setLocalRotation(t.localRotation() * spin);
    }
}

void EnemyBehaviour::Move() {
    if (auto* body = getComponent<engine::Rigidbody>())
        body->velocity = engine::Vec3(0.0f, 0.0f, 1.0f) * Speed() * speedFactor();
}

bool EnemyBehaviour::leftBehind() const {
    const PlayerController* kart = playerKart();
    // With the player at z 50, an enemy at z 39 is removed and one at exactly 40 stays.
    return kart && transform().position().z < kart->transform().position().z - kLeftBehindDistance;
}

void EnemyBehaviour::Hit(float DMG, OrbTypes bulletType) {
    if (exploded_) return;  // a contact or a tick still on its way after the explosion
    // The upper limit applies to what remains after the hit: 1500 less 100 is cut to 1000.
    KartXP = std::clamp(KartXP - DMG, 0.0f, kMaxHitXP);
    // maxXP is 0 before the first set-up and for tier 0, so the division is guarded.
    if (FillBar* bar = HealthSlider.get()) bar->setFillAmount(maxXP > 0 ? KartXP / maxXP : 0.0f);
    showXP();
    if (bulletType == OrbTypes::Ice) {
        freeze.Freeze({{bodyRenderer_, kartColor},
                       {wheelRenderers_[0], wheelColor},
                       {wheelRenderers_[1], wheelColor}});
    }
    if (bulletType == OrbTypes::Fire) burn.Ignite(DMG);
    // Sends stars for the full DMG, even when less experience was left. Burn ticks come through
    // here as well and send their own.
    if (EX_GameManager* game = EX_GameManager::Instance())
        game->EnemySpawnStars(transform().position(), DMG);
    if (KartXP > 0) return;
    if (FillBar* bar = HealthSlider.get()) {
        if (engine::Transform* display = bar->transform().parent())
            display->gameObject().setActive(false);
    }
    if (engine::Label* label = XPText.get()) label->gameObject().setActive(false);
    ExplodeKart(false);
}

void EnemyBehaviour::Interact() {
    if (exploded_) return;
    ExplodeKart(true);
    if (EX_CameraManager* camera = EX_CameraManager::Instance())
        camera->CamShake(0.25f, 0.15f, 40, 90);
    engine::context::haptics().playConstant(0.4f, 0.1f, 0.125f);
}

void EnemyBehaviour::ExplodeKart(bool stunPlayer) {
    if (exploded_) return;
    // Set before anything else, so a further hit or contact arriving during the explosion cannot
    // run it twice.
    exploded_ = true;
    if (auto* volume = getComponent<engine::Collider>()) volume->setEnabled(false);
    if (ParticleManager* particles = ParticleManager::Instance()) {
        particles->InsParticle(particles->KartExplosionParticle, transform().position(),
                               kEffectSeconds);
    }
    PlayerController* kart = playerKart();
    if (stunPlayer && kart) kart->StunPlayer();
    // A shot-down enemy was worth its full experience; a rammed one gives the kart nothing.
    SoundBank::play(stunPlayer ? Sound::Crash : Sound::WallBreak);
    engine::Trace::emit("enemy",
                        {{"outcome", std::string_view(stunPlayer ? "rammed" : "destroyed")},
                         {"xp", stunPlayer ? 0.0f : maxXP}});
    // Comes last because the effect above still needs the enemy's position.
    gameObject().world().destroy(gameObject());
}

void EnemyBehaviour::reflect(engine::FieldVisitor& v) {
    v.field("KartList", KartList);
    v.field("HairColors", HairColors);
    v.field("KartLevel", KartLevel);
    // The authored value lasts only until SetKart replaces it.
    v.field("KartXP", KartXP);
    v.field("HealthSlider", HealthSlider);
    v.field("XPText", XPText);
    v.field("StartPos", StartPos);
    v.field("canMove", canMove);
    // Adds the burn's fields beside the enemy's own, not in a nested group.
    burn.reflect(v);
}

}  // namespace game

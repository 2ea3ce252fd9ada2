/*
 * Shows an orb's element and value and lets shots raise that value until the kart collects it.
 * SetOrb chooses the model that the later steps use: Hit pulses CurrentOrb and Interact places the
 * collect effect on it. Burning started by a fire hit is advanced in Update.
 */
#include "game/combat/OrbBehaviour.h"

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Haptics.h"
#include "engine/render/ui/Label.h"
#include "engine/services/Log.h"
#include "engine/tween/TweenEngine.h"
#include "game/core/EX_GameManager.h"
#include "game/economy/EX_CurrencyManager.h"
#include "game/player/PlayerController.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundBank.h"

namespace game {

void OrbBehaviour::Start() {
    // A GiftBox may already have called SetOrb on this orb; it only redraws from OrbType and
    // OrbValue, so a second run changes nothing.
    SetOrb();
}

void OrbBehaviour::Update() {
    if (burn.hasFireEffect) burn.Step(engine::context::time().deltaTime(), *this);
}

void OrbBehaviour::SetOrb() {
    for (const engine::Ref<engine::GameObject>& model : Orbs) {
        // Every model is hidden first because the element may have changed since the last call,
        // and two models would otherwise show together.
        if (model) model->setActive(false);
    }
    const auto element = static_cast<std::size_t>(OrbType);
    // An element without an entry leaves CurrentOrb empty, which Hit and Interact test before
    // using it.
    CurrentOrb = element < Orbs.size() ? Orbs[element] : nullptr;
    if (CurrentOrb) {
        CurrentOrb->setActive(true);
    } else {
        engine::Log::warning("OrbBehaviour '" + gameObject().name() + "' has no model for " +
                             OrbTypeName(OrbType));
    }
    if (engine::Label* title = OrbTitle.get(); title && element < kOrbTitles.size())
        title->text = kOrbTitles[element];
    if (engine::Label* value = OrbValueText.get())
        value->text = EX_CurrencyManager::MoneyToText(OrbValue);
}

void OrbBehaviour::Hit(float DMG, OrbTypes type) {
    // At the default maximum of 125, a value of 120 hit for 10 stops at 125.
    OrbValue = std::clamp(OrbValue + DMG, 0.0f, MaxOrbValue);
    if (engine::Label* value = OrbValueText.get())
        value->text = EX_CurrencyManager::MoneyToText(OrbValue);
    if (engine::GameObject* model = CurrentOrb.get()) {
        engine::TweenEngine& tweens = engine::context::tweens();
        // Ends the previous pulse first, so that rapid hits do not add up to a lasting change of
        // size.
        tweens.complete(*model);
        tweens.scale(*model, kPulse, kPulseSeconds)
            .setRelative()
            .setLoops(2, engine::LoopType::Yoyo);
    }
    if (type == OrbTypes::Fire) burn.Ignite(DMG);
}

void OrbBehaviour::Interact() {
    SoundBank::play(Sound::Orb);
    const EX_GameManager* game = EX_GameManager::Instance();
    // Without a kart the orb is still used up, but nobody receives it.
    if (PlayerController* kart = game ? game->player.get() : nullptr)
        kart->AddOrb(OrbValue, OrbType);
    ParticleManager* particles = ParticleManager::Instance();
    if (particles && CurrentOrb) {
        particles->InsParticle(particles->OrbCollectParticle, CurrentOrb->transform().position(),
                               kCollectEffectSeconds);
    }
    if (auto* volume = getComponent<engine::Collider>()) volume->setEnabled(false);
    engine::context::haptics().playPreset(engine::HapticPreset::RigidImpact);
    gameObject().setActive(false);
}

// CurrentOrb is left out because SetOrb picks it from Orbs.
void OrbBehaviour::reflect(engine::FieldVisitor& v) {
    v.enumField("OrbType", OrbType, kOrbTypeNames);
    v.field("OrbValue", OrbValue);
    v.field("MaxOrbValue", MaxOrbValue);
    v.field("Orbs", Orbs);
    v.field("OrbTitle", OrbTitle);
    v.field("OrbValueText", OrbValueText);
    burn.reflect(v);
}

}  // namespace game

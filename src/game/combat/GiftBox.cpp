/*
 * Runs a box from its first hit to its break-up. Start draws the element, passes it to the hidden
 * orb and records the full health and colour that later steps rely on. Hit takes health and starts
 * burning or freezing, which Update then advances while the box holder is shown. The box ends in
 * one of two ways, burst at zero health or Interact on contact; both put out the flames, switch
 * off the volume and finish in breakOpen, but only burst releases the orb.
 */
#include "game/combat/GiftBox.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Haptics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ui/Label.h"
#include "engine/services/Log.h"
#include "engine/tween/TweenEngine.h"
#include "game/combat/OrbBehaviour.h"
#include "game/core/EX_GameManager.h"
#include "game/player/PlayerController.h"
#include "game/services/ParticleManager.h"
#include "game/track/ObstacleMovement.h"

namespace game {

namespace {

const engine::Vec3 kSmashEffectOffset{0.0f, 0.0f, 1.25f};

engine::GameObject* holderOf(const engine::MeshRenderer& model) {
    engine::Transform* parent = model.transform().parent();
    // A model without a parent has no holder; such a box counts as not shown, so Update does
    // nothing for it.
    return parent ? &parent->gameObject() : nullptr;
}

}  // namespace

void GiftBox::Start() {
    OrbType = static_cast<OrbTypes>(engine::context::random().range(0, 4));
    // Must follow the draw above, since it copies OrbType into the orb.
    SetOrb();
    BoxMaxHealth = BoxHealth;
    showHealth();
    if (const engine::MeshRenderer* model = BoxRenderer.get()) {
        // Freeze and thaw both paint from this colour, so it is taken before a hit can tint the
        // model.
        boxColor = model->color;
    } else {
        engine::Log::warning("GiftBox '" + gameObject().name() + "' has no BoxRenderer");
    }
}

void GiftBox::Update() {
    // Once breakOpen has hidden the holder, burning and freezing stop advancing.
    if (!holderShown()) return;
    const float frameTime = engine::context::time().deltaTime();
    if (burn.hasFireEffect) burn.Step(frameTime, *this);
    if (freeze.hasIceEffect && freeze.Step(frameTime, {{BoxRenderer, boxColor}})) {
        // Thawed: the box slides and sways at its full pace again.
        if (auto* movement = getComponent<ObstacleMovement>()) movement->hasIceEffect = false;
    }
}

bool GiftBox::holderShown() const {
    const engine::MeshRenderer* model = BoxRenderer.get();
    const engine::GameObject* holder = model ? holderOf(*model) : nullptr;
    return holder && holder->activeSelf();
}

void GiftBox::SetOrb() {
    OrbBehaviour* orb = Orb.get();
    if (!orb) {
        engine::Log::warning("GiftBox '" + gameObject().name() + "' holds no Orb");
        return;
    }
    orb->OrbType = OrbType;
    orb->OrbValue = static_cast<float>(OrbValue);
    orb->SetOrb();
}

void GiftBox::showHealth() {
    // Rounded up so that a box with health left never reads 0: 0.2 shows as 1.
    if (engine::Label* label = BoxHealthText.get())
        label->text = engine::NumberFormat::general(std::ceil(BoxHealth));
}

void GiftBox::Hit(float DMG, OrbTypes type) {
    engine::MeshRenderer* model = BoxRenderer.get();
    engine::TweenEngine& tweens = engine::context::tweens();
    if (model) {
        tweens.complete(model->gameObject());
        tweens.scale(model->gameObject(), kHitPulse, kHitPulseSeconds)
            .setRelative()
            .setLoops(2, engine::LoopType::Yoyo);
    }
    // Health stays between 0 and its starting value: 5 hit for 8 gives 0, not -3.
    BoxHealth = std::clamp(BoxHealth - DMG, 0.0f, BoxMaxHealth);
    showHealth();
    if (type == OrbTypes::Ice) {
        freeze.Freeze({{BoxRenderer, boxColor}});
        // The movement component holds its own ice flag, raised here and lowered by Update on the
        // thaw, so the two must stay paired.
        if (auto* movement = getComponent<ObstacleMovement>()) movement->hasIceEffect = true;
    }
    if (type == OrbTypes::Fire) burn.Ignite(DMG);
    // Comes after Ignite so that a fire hit that empties the box has its new flames put out by
    // burst.
    if (BoxHealth <= 0) burst();
}

void GiftBox::burst() {
    if (engine::Label* label = BoxHealthText.get()) label->gameObject().setActive(false);
    putOutFlames();
    if (auto* volume = getComponent<engine::Collider>()) volume->setEnabled(false);
    // Stops the movement so that the box breaks where it was hit.
    if (auto* movement = getComponent<ObstacleMovement>()) movement->setEnabled(false);
    breakOpen(kBurstSeconds, true);
}

void GiftBox::putOutFlames() {
    if (engine::GameObject* flames = burn.FireParticle.get()) flames->setActive(false);
    // Hiding the flames is not enough: this flag is what makes Update step the burn.
    burn.hasFireEffect = false;
}

void GiftBox::Interact() {
    if (auto* volume = getComponent<engine::Collider>()) volume->setEnabled(false);
    // A smash never releases the orb: no burn tick may empty the box while it flies apart.
    putOutFlames();
    engine::context::haptics().playConstant(0.3f, 0.1f, 0.125f);
    const EX_GameManager* game = EX_GameManager::Instance();
    const PlayerController* kart = game ? game->player.get() : nullptr;
    ParticleManager* particles = ParticleManager::Instance();
    if (kart && particles) {
        particles->InsParticle(particles->HitParticle,
                               kart->transform().position() + kSmashEffectOffset, kEffectSeconds);
    }
    breakOpen(kSmashSeconds, false);
}

void GiftBox::breakOpen(float seconds, bool releaseOrb) {
    engine::MeshRenderer* model = BoxRenderer.get();
    if (!model) return;
    engine::TweenEngine& tweens = engine::context::tweens();
    // The hit that empties a box has just started a pulse on this model; finishing it lets the
    // growth begin from the resting scale.
    tweens.complete(model->gameObject());
    const engine::Ref<engine::GameObject> holder(holderOf(*model));
    // After a smash this stays empty, so the completion below hides the holder and shows nothing.
    const engine::Ref<OrbBehaviour> orb = releaseOrb ? Orb : engine::Ref<OrbBehaviour>();
    // The callback runs after this call has returned, so it captures references it can test
    // instead of raw pointers to objects that may be gone by then.
    tweens.scale(model->gameObject(), kBreakGrowth, seconds)
        .setRelative()
        .onComplete([holder, orb] {
            if (holder) holder->setActive(false);
            if (orb) orb->gameObject().setActive(true);
        });
}

// OrbType, BoxMaxHealth and boxColor are left out because Start sets them.
void GiftBox::reflect(engine::FieldVisitor& v) {
    v.field("BoxRenderer", BoxRenderer);
    v.field("BoxHealthText", BoxHealthText);
    v.field("BoxHealth", BoxHealth);
    v.field("Orb", Orb);
    v.field("OrbValue", OrbValue);
    burn.reflect(v);
}

}  // namespace game

/*
 * Keeps a target burning after a fire hit. Ignite sets the remaining time, the flames and the tick
 * damage; Step, called each frame, runs the time down and sends ticks back through the target's
 * own Hit. When time is up, end hands the flames to a tween that fades them, and fadeId_ lets a
 * new burn cancel that fade.
 */
#include "game/combat/BurnEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Log.h"
#include "engine/tween/TweenEngine.h"

namespace game {

namespace {

engine::ParticleSystem* flameSystem(const engine::Ref<engine::GameObject>& flames) {
    engine::GameObject* object = flames.get();
    return object ? object->getComponent<engine::ParticleSystem>() : nullptr;
}

float flameRate(const engine::Ref<engine::GameObject>& flames) {
    const engine::ParticleSystem* system = flameSystem(flames);
    return system ? system->emissionRate : 0.0f;
}

void setFlameRate(const engine::Ref<engine::GameObject>& flames, float rate) {
    if (engine::ParticleSystem* system = flameSystem(flames)) system->emissionRate = rate;
}

// One tick per ten whole points of damage, plus one, so even a hit of 0 burns.
float tickDamage(float DMG) {
    // Damage 35.9 becomes 35, then 3.5 plus 1, cut to 4; damage 9 gives 1.
    return static_cast<float>(std::trunc(std::trunc(static_cast<double>(DMG)) / 10.0) + 1.0);
}

}  // namespace

void BurnEffect::Ignite(float DMG) {
    // A renewal restarts the two seconds rather than adding to them. The tick timer is left alone,
    // so repeated fire hits do not hold back the next tick.
    FireDuration = kDuration;
    // A fade still running from the last burn would write its zero over the new flames.
    if (fadeId_ >= 0) engine::context::tweens().kill(fadeId_);
    if (engine::GameObject* flames = FireParticle.get()) {
        flames->setActive(true);
        setFlameRate(FireParticle, kFlameRate);
    } else {
        engine::Log::warning("BurnEffect: a burning target has no FireParticle");
    }
    hasFireEffect = true;
    FireDMG = tickDamage(DMG);
}

void BurnEffect::Step(float frameTime, IDamageable& self) {
    if (!hasFireEffect) return;
    // Tested before the countdown, so the step that brings the time to 0 can still tick and the
    // following one ends the burn.
    if (FireDuration <= 0) {
        end(self);
        return;
    }
    FireDuration = std::clamp(FireDuration - frameTime, 0.0f, kDuration);
    // A ticking step does not add its own time. With FireHitRate 0.5 and frames of 0.25, three
    // steps bring the timer to 0.75 and the fourth ticks.
    if (timer > FireHitRate) {
        tick(self);
        return;
    }
    timer += frameTime;
}

void BurnEffect::tick(IDamageable& self) {
    timer = 0;
    // A plain hit, so the burn never renews itself.
    self.Hit(FireDMG, OrbTypes::Bullet);
}

void BurnEffect::end(IDamageable& self) {
    // Cleared first, so the burn is over even when no fade can be started.
    hasFireEffect = false;
    const auto* target = dynamic_cast<const engine::Component*>(&self);
    if (!target || !target->attached()) {
        engine::Log::warning("BurnEffect: the burning target is not on a scene object");
        return;
    }
    fadeId_ = static_cast<int>(target->gameObject().slot());
    engine::TweenEngine& tweens = engine::context::tweens();
    tweens.kill(fadeId_);
    tweens
        .value(flameRate(FireParticle), 0.0f, kFadeSeconds,
               [flames = FireParticle](float rate) { setFlameRate(flames, rate); })
        .setId(fadeId_);
}

void BurnEffect::reflect(engine::FieldVisitor& v) {
    v.field("FireParticle", FireParticle);
    v.field("FireHitRate", FireHitRate);
}

}  // namespace game

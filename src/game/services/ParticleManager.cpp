/*
 * Borrows copies of effect templates from ObjectPool, starts them and sees that they go back. Both
 * InsParticle overloads place a copy and end in playAndReturn, which plays its particle systems
 * and asks the pool for a delayed return. ShowNumber books no delay: the end of its fade tween
 * gives the copy back. systems_ is scratch space shared by the effect calls and holds nothing
 * between them.
 */
#include "game/services/ParticleManager.h"

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/ui/Label.h"
#include "engine/services/Log.h"
#include "engine/tween/TweenEngine.h"
#include "game/core/MoneyText.h"
#include "game/services/ObjectPool.h"

namespace game {

namespace {
constexpr float kNumberPopFrom = 0.5f;
constexpr float kNumberPopSeconds = 0.15f;
constexpr float kNumberRise = 1.1f;
constexpr float kNumberRiseSeconds = 0.6f;
constexpr float kNumberFadeDelay = 0.35f;
constexpr float kNumberFadeSeconds = 0.3f;
constexpr float kNumberSideways = 0.9f;
}  // namespace

void ParticleManager::InsParticle(const engine::Ref<engine::GameObject>& particle,
                                  const engine::Vec3& pos, float destroyTime) {
    if (!hasTemplate(particle)) return;
    ObjectPool* pool = ObjectPool::Instance();
    if (!pool) return;
    engine::GameObject* copy =
        pool->GetPooledObject(*particle, pos, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr);
    if (copy) playAndReturn(*copy, destroyTime);
}

void ParticleManager::InsParticle(const engine::Ref<engine::GameObject>& particle,
                                  engine::Transform& parent, const engine::Vec3& pos,
                                  float destroyTime) {
    if (!hasTemplate(particle)) return;
    ObjectPool* pool = ObjectPool::Instance();
    if (!pool) return;
    engine::GameObject* copy = pool->GetPooledObject(*particle, parent);
    if (!copy) return;
    // The pool hands it out keeping its world size; under a scaled widget it must take the scale
    // it is authored with instead.
    copy->transform().setLocalScale(particle->transform().localScale());
    copy->transform().setLocalPosition(pos);
    playAndReturn(*copy, destroyTime);
}

// Runs before the callers dereference the template, so an unset field costs a logged error and no
// effect.
bool ParticleManager::hasTemplate(const engine::Ref<engine::GameObject>& particle) {
    if (particle) return true;
    engine::Log::error("[ParticleManager] No effect template given; nothing is played");
    return false;
}

void ParticleManager::ShowNumber(float value, const engine::Vec3& pos, const engine::Color& color) {
    ObjectPool* pool = ObjectPool::Instance();
    if (!DamageText || !pool) return;
    // Flipped before use, so from the initial false the first number goes left (x - 0.9) and the
    // second right (x + 0.9).
    nextNumberLeft_ = !nextNumberLeft_;
    const engine::Vec3 at =
        pos + engine::Vec3(nextNumberLeft_ ? -kNumberSideways : kNumberSideways, 0.0f, 0.0f);
    engine::GameObject* copy =
        pool->GetPooledObject(*DamageText, at, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr);
    if (!copy) return;  // the pool has said why
    // Held as a Ref because the fade's callbacks run long after this call and must be able to find
    // the label gone.
    const engine::Ref<engine::Label> label(copy->getComponent<engine::Label>());
    if (!label) {
        engine::Log::warning("[ParticleManager] DamageText '" + DamageText->name() +
                             "' has no Label");
        // No tween has been started yet that would return the copy, so it has to go back here.
        pool->ReturnPooledObject(*copy);
        return;
    }
    label->text = CompactMoneyText(value);
    label->color = color;
    // The full size is read from the template, not from the copy, so a reused copy cannot pass on
    // an earlier scale. A template scale of 2 pops from 1 to 2.
    const engine::Vec3 size = DamageText->transform().localScale();
    copy->transform().setLocalScale(size * kNumberPopFrom);
    engine::TweenEngine& tweens = engine::context::tweens();
    tweens.scale(*copy, size, kNumberPopSeconds).setEase(engine::Ease::OutBack);
    tweens.moveY(*copy, kNumberRise, kNumberRiseSeconds)
        .setRelative()
        .setEase(engine::Ease::OutQuad);
    const engine::Ref<engine::GameObject> object(copy);
    tweens
        .colorProperty(
            *copy, [label] { return label ? label->color : engine::Color(0.0f); },
            [label](const engine::Color& c) {
                if (label) label->color = c;
            },
            engine::Color(color.x, color.y, color.z, 0.0f), kNumberFadeSeconds)
        .setDelay(kNumberFadeDelay)
        .onComplete([object] {
            // The pool is looked up again when the fade ends, since it may no longer be the one
            // that gave the copy out.
            ObjectPool* owner = ObjectPool::Instance();
            if (object && owner) owner->ReturnPooledObject(*object);
        });
}

void ParticleManager::Awake() {
    // The manager comes anew with every scene; room for the systems of any effect, taken before
    // the run, keeps the first effect of a run from allocating.
    systems_.reserve(8);
}

void ParticleManager::playAndReturn(engine::GameObject& copy, float destroyTime) {
    // Emptied first, so that only this copy's systems are played.
    systems_.clear();
    copy.getComponentsInChildren(systems_);
    if (systems_.empty()) {
        engine::Log::warning("[ParticleManager] Effect '" + copy.name() +
                             "' has no particle system to play");
    }
    for (engine::ParticleSystem* system : systems_) system->play();
    // Drops the raw pointers before the copy can be reused; clear() keeps the capacity for the
    // next effect.
    systems_.clear();
    ObjectPool* pool = ObjectPool::Instance();
    if (pool) pool->ReturnToPool(copy, destroyTime);
}

// Visits the templates only; systems_ and nextNumberLeft_ are run-time state and stay out.
void ParticleManager::reflect(engine::FieldVisitor& v) {
    v.field("ObstacleHitParticle", ObstacleHitParticle);
    v.field("FinMoneyCollectParticle", FinMoneyCollectParticle);
    v.field("MoneyCollectParticle", MoneyCollectParticle);
    v.field("LandParticle", LandParticle);
    v.field("HitParticle", HitParticle);
    v.field("KartExplosionParticle", KartExplosionParticle);
    v.field("BarStarParticle", BarStarParticle);
    v.field("OrbCollectParticle", OrbCollectParticle);
    v.field("WaterParticle", WaterParticle);
    v.field("BulletHit", BulletHit);
    v.field("FireHit", FireHit);
    v.field("IceHit", IceHit);
    v.field("LightningHit", LightningHit);
    v.field("DamageText", DamageText);
}

}  // namespace game

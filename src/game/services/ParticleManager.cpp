#include "game/services/ParticleManager.h"

#include "engine/core/FieldVisitor.h"
#include "engine/services/Log.h"
#include "game/services/ObjectPool.h"

namespace game {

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

bool ParticleManager::hasTemplate(const engine::Ref<engine::GameObject>& particle) {
    if (particle) return true;
    engine::Log::error("[ParticleManager] No effect template given; nothing is played");
    return false;
}

void ParticleManager::Awake() {
    // The manager comes anew with every scene; room for the systems of any effect, taken before
    // the run, keeps the first effect of a run from allocating.
    systems_.reserve(8);
}

void ParticleManager::playAndReturn(engine::GameObject& copy, float destroyTime) {
    systems_.clear();
    copy.getComponentsInChildren(systems_);
    if (systems_.empty()) {
        engine::Log::warning("[ParticleManager] Effect '" + copy.name() +
                             "' has no particle system to play");
    }
    for (engine::ParticleSystem* system : systems_) system->play();
    systems_.clear();
    ObjectPool* pool = ObjectPool::Instance();
    if (pool) pool->ReturnToPool(copy, destroyTime);
}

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
}

}  // namespace game

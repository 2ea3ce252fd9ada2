#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Singleton.h"

namespace game {

// Holds the effect templates and plays one at a point for a lifetime, through the object pool.
class ParticleManager : public Singleton<ParticleManager> {
public:
    engine::Ref<engine::GameObject> ObstacleHitParticle;
    engine::Ref<engine::GameObject> FinMoneyCollectParticle;
    engine::Ref<engine::GameObject> MoneyCollectParticle;
    engine::Ref<engine::GameObject> LandParticle;
    engine::Ref<engine::GameObject> HitParticle;
    engine::Ref<engine::GameObject> KartExplosionParticle;
    engine::Ref<engine::GameObject> BarStarParticle;
    engine::Ref<engine::GameObject> OrbCollectParticle;
    engine::Ref<engine::GameObject> WaterParticle;
    engine::Ref<engine::GameObject> BulletHit;
    engine::Ref<engine::GameObject> FireHit;
    engine::Ref<engine::GameObject> IceHit;
    engine::Ref<engine::GameObject> LightningHit;
    engine::Ref<engine::GameObject> DamageText;  // a world label: the number a hit shows

    // Plays a pooled copy of `particle` at world position `pos`, unparented, and parks it again
    // after `destroyTime` seconds of game time.
    void InsParticle(const engine::Ref<engine::GameObject>& particle, const engine::Vec3& pos,
                     float destroyTime);
    // The same, attached to `parent` at local position `pos`.
    void InsParticle(const engine::Ref<engine::GameObject>& particle, engine::Transform& parent,
                     const engine::Vec3& pos, float destroyTime);

    // Pops a pooled copy of DamageText up at `pos` showing `value` in `color`; it rises, fades
    // and is parked again within a second. A scene without DamageText shows no numbers.
    void ShowNumber(float value, const engine::Vec3& pos, const engine::Color& color);

    void Awake() override;
    void reflect(engine::FieldVisitor& v) override;

private:
    static bool hasTemplate(const engine::Ref<engine::GameObject>& particle);
    void playAndReturn(engine::GameObject& copy, float destroyTime);

    // Kept between spawns, so that steady play allocates nothing.
    std::vector<engine::ParticleSystem*> systems_;
    // Numbers go up to the left and the right of a hit by turns, so quick hits do not stack.
    bool nextNumberLeft_ = false;
};

}  // namespace game

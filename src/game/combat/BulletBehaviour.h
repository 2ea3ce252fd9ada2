#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReservedVector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/OrbTypes.h"

namespace game {

// One of the kart's shots: flies straight ahead, damages the first damageable object it enters,
// and goes back to the object pool. A lightning shot stops at its first hit, opens its ricochet
// area and turns once toward the nearest target the area collected.
class BulletBehaviour : public engine::Behaviour {
public:
    static constexpr float kLifetime = 0.75f;
    static constexpr float kSpeedFactor = 3.0f;
    static constexpr float kRedirectDelay = 0.125f;
    static constexpr float kRedirectLifetime = 1.0f;
    static constexpr float kAreaScale = 15.0f;

    OrbTypes BulletType = OrbTypes::Bullet;
    std::vector<engine::Ref<engine::GameObject>> Bullets;
    engine::Ref<engine::BoxCollider> bulletCollider;
    float DMG = 0;
    static constexpr std::size_t kExpectedContacts = 32;
    // Every object whose volume this bullet entered during the current use.
    engine::ReservedVector<engine::Ref<engine::GameObject>, kExpectedContacts> IgnoreList;

    // Shows the look of BulletType.
    void SetBullet();
    // Finishes the bullet, or starts the lightning redirect on its first hit.
    void CheckRicochet();
    // The end of the bullet's life: back to the pool.
    void DestroyBullet();
    // True when the bullet already entered this object's volume during the current use.
    bool IsIgnored(const engine::GameObject& object) const;

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void reflect(engine::FieldVisitor& v) override;

private:
    void damage(engine::GameObject& target, const engine::Vec3& at);
    void knockOverBarricade(engine::Collider& barricade, const engine::Vec3& at);
    void knockOverCone(engine::Collider& cone, const engine::Vec3& at);
    void redirect(std::uint32_t use);
    void flyForward();
    void openRicochetArea();
    void resetRicochetArea();
    void finish();
    void returnToPool();

    engine::Ref<engine::Rigidbody> bulletRb;
    float destroyTimer = kLifetime;
    bool isHit = false;
    std::int32_t hitCount = 0;
    engine::Ref<engine::GameObject> RicochetArea;
    // Counts the bullet's uses, so a step scheduled in an earlier use leaves this one alone.
    std::uint32_t useCount_ = 0;
    bool returned_ = false;
};

}  // namespace game

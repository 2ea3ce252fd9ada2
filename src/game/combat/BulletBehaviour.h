#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/combat/OrbTypes.h"

namespace game {

// One of the kart's shots: flies straight ahead, damages the first damageable object it enters,
// and goes back to the object pool.
class BulletBehaviour : public engine::Behaviour {
public:
    OrbTypes BulletType = OrbTypes::Bullet;
    std::vector<engine::Ref<engine::GameObject>> Bullets;
    float DMG = 0;

    // Shows the look of BulletType.
    void SetBullet();

    void reflect(engine::FieldVisitor& v) override;
};

}  // namespace game

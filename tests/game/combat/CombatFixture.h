#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/combat/BulletBehaviour.h"
#include "game/combat/RicochetArea.h"
#include "game/core/OrbTypes.h"
#include "support/GameFixture.h"

#include "StubTarget.h"

namespace combat_test {

// The game scene plus what bullets need: a pool serving a bullet template built in code, a
// particle spawner with its hit effects, and helpers that place targets.
class CombatFixture : public testing_support::GameFixture {
protected:
    // Binary-exact, so timings add up without rounding.
    static constexpr float kFrame = 0.125f;

    CombatFixture();

    void run(int count, float frameSeconds = kFrame);
    // Hands out a bullet the way auto-fire does.
    game::BulletBehaviour& fire(game::OrbTypes type, float DMG, const engine::Vec3& at = {0, 1, 0});
    StubTarget& target(const char* name, const engine::Vec3& at, const char* tag = "Untagged");
    // A tagged object with a volume and two child pieces.
    engine::GameObject& prop(const char* name, const char* tag, const engine::Vec3& at);
    // Delivers a contact to the bullet without the contact system.
    static void touch(game::BulletBehaviour& bullet, engine::GameObject& other);
    static void touch(game::RicochetArea& area, engine::GameObject& other);
    static game::RicochetArea& areaOf(game::BulletBehaviour& bullet);
    // Parked in the pool: inactive under the pool root.
    static bool inPool(const game::BulletBehaviour& bullet);
    void setKartDamage(float points);

    engine::GameObject* bulletTemplate = nullptr;
};

}  // namespace combat_test

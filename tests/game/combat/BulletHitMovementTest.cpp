/*
 * Checks that a bullet's hit sets off the slide of an object with an ObstacleMovement, and that
 * objects which are not set to slide or are not damaged stay unhit. The helper sways gives an
 * object both an idle sway and a hit slide; a test then delivers the contact with touch and reads
 * isHit and the position.
 */
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "game/track/ObstacleMovement.h"

namespace combat_test {
namespace {

using game::ObstacleMovement;
using game::OrbTypes;

// A swaying object that also slides away when shot.
ObstacleMovement& sways(engine::GameObject& object, bool slidesWhenHit = true) {
    auto& movement = object.addComponent<ObstacleMovement>();
    movement.hasIdleMovement = true;
    movement.target = {1, 0, 0};
    movement.targetTime = 1.0f;
    movement.hasHitMovement = slidesWhenHit;
    movement.movementDir = {0, 0, 5};
    movement.movementSpeedZ = 4.0f;
    return movement;
}

class BulletHitMovementTest : public CombatFixture {};

TEST_F(BulletHitMovementTest, ShotTargetBarricadeAndConeSlideAway) {
    const struct {
        const char* what;
        const char* tag;
        bool damageable;
    } cases[] = {
        {"target", "Untagged", true}, {"barricade", "Barricade", false}, {"cone", "Cone", false}};
    for (const auto& c : cases) {
        // The plain target takes the damage path, while barricade and cone are props that react to
        // their tag, so the three cases reach the slide by different routes.
        engine::GameObject& object = c.damageable ? target(c.what, {0, 1, 10}, c.tag).gameObject()
                                                  : prop(c.what, c.tag, {0, 1, 10});
        ObstacleMovement& movement = sways(object);
        run(1);
        // Read after a step of swaying, so the comparison starts from an object whose idle
        // movement is already running.
        const float z = object.transform().position().z;

        touch(fire(OrbTypes::Bullet, 1), object);
        // The flag must be set by the contact itself, before another frame runs.
        EXPECT_TRUE(movement.isHit) << c.what;
        run(2);
        EXPECT_GT(object.transform().position().z, z + 0.5f) << c.what << " slides forward";
    }
}

TEST_F(BulletHitMovementTest, ObjectsThatDoNotSlideOrAreNotDamagedStayPut) {
    StubTarget& steady = target("Steady", {0, 1, 10});
    // This one does take the hit but has its slide switched off. The wall below is the reverse:
    // its slide is on, but its Obstacle tag keeps it from being damaged.
    ObstacleMovement& still = sways(steady.gameObject(), false);
    StubTarget& wall = target("Wall", {2, 1, 10}, "Obstacle");
    ObstacleMovement& walled = sways(wall.gameObject());
    run(1);

    touch(fire(OrbTypes::Bullet, 1), steady.gameObject());
    touch(fire(OrbTypes::Bullet, 1), wall.gameObject());

    EXPECT_FALSE(still.isHit);
    EXPECT_FALSE(walled.isHit) << "bullets fly through obstacles";
}

}  // namespace
}  // namespace combat_test

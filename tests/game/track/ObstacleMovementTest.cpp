/*
 * Drives one obstacle's movement through its physics steps and compares its position with values
 * worked out by hand. Two motions are covered: an idle sway between the start point and a target,
 * and a slide with a sideways swing that begins at Hit(). Each test sets the fields, calls
 * start(), and then advances time with seconds(). Ice, a finished slide and the taken flag change
 * or stop these motions.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/track/ObstacleMovement.h"
#include "support/ExpectNear.h"

namespace track_test {
namespace {

using engine::Vec3;
using game::ObstacleMovement;
using testing_support::expectNear;

// One FixedUpdate stands for 0.02 s, so 50 calls advance the object by one second.
constexpr int kStepsPerSecond = 50;

// One moving object at (1, 2, 10); the test steps its physics by hand, a second at a time.
class ObstacleMovementTest : public ::testing::Test {
protected:
    ObstacleMovementTest() { place(); }
    // A fresh object at the start point; the test's steps move only the newest one.
    void place() {
        engine::GameObject& object = engine.world().createObject("Crate");
        object.transform().setPosition(kStart);
        movement = &object.addComponent<ObstacleMovement>();
    }
    // Fields have to be set before this call, since the end point of the sway is worked out here.
    // The frame has zero length, so the object does not move yet.
    void start() { engine.frame(0.0f); }
    void seconds(float s) {
        // Adding 0.5 rounds to the nearest step, so a product that lands just under a whole number
        // does not lose one.
        const int steps = static_cast<int>(s * kStepsPerSecond + 0.5f);
        for (int i = 0; i < steps; ++i) movement->FixedUpdate();
    }
    Vec3 at() const { return movement->transform().position(); }
    void sway(const Vec3& target, float time) {
        movement->hasIdleMovement = true;
        movement->target = target;
        movement->targetTime = time;
    }
    void slide(const Vec3& dir, float speedZ, float timeX) {
        movement->hasHitMovement = true;
        movement->movementDir = dir;
        movement->movementSpeedZ = speedZ;
        movement->movementTimeX = timeX;
    }

    static constexpr Vec3 kStart{1, 2, 10};
    engine::Engine engine{7};
    ObstacleMovement* movement = nullptr;
};

struct SwayCase {
    float t, T, expected;
};

// The value is a triangle wave of period 2T. For t 5 and T 2, 5 - 4 = 1 is left of the period, and
// 1 / 2 = 0.5. Negative times mirror onto the same wave, and a time of zero or less gives 0 and no
// division.
TEST(SwayTest, RisesToOneAtTheTimeAndFallsBackOverTwice) {
    const SwayCase cases[] = {{0, 1, 0},    {0.25f, 1, 0.25f}, {1, 1, 1},    {1.5f, 1, 0.5f},
                              {2, 1, 0},    {2.5f, 1, 0.5f},   {5, 2, 0.5f}, {-0.5f, 1, 0.5f},
                              {0.5f, 0, 0}, {0.5f, -1, 0}};
    for (const SwayCase& c : cases) {
        EXPECT_NEAR(ObstacleMovement::Sway(c.t, c.T), c.expected, 1e-5f)
            << "t " << c.t << ", T " << c.T;
    }
}

TEST_F(ObstacleMovementTest, SwaysToItsIdleEndPointAndBackKeepingItsHeight) {
    sway({2, 5, 4}, 1.0f);
    start();
    // The end point is start plus target, height included: (1 + 2, 2 + 5, 10 + 4). The movement
    // itself leaves y at 2.
    expectNear(movement->startTarget, {3, 7, 14});
    seconds(0.5f);
    expectNear(at(), {2, 2, 12});
    seconds(0.5f);
    expectNear(at(), {3, 2, 14});
    seconds(1.0f);
    expectNear(at(), kStart);
}

TEST_F(ObstacleMovementTest, FrozenSwaySlowsSidewaysOnly) {
    sway({2, 0, 4}, 1.0f);
    movement->hasIceEffect = true;
    start();
    seconds(1.0f);
    // Sideways the sway runs at a quarter of its pace: 1 + 2 * 0.25 = 1.5. Forward it covers the
    // full 4.
    expectNear(at(), {1.5f, 2, 14});
}

struct NoSwayCase {
    Vec3 target;
    float time;
    bool idle;
};

TEST_F(ObstacleMovementTest, NoIdleSwayWithoutTargetTimeOrSwitch) {
    const NoSwayCase cases[] = {{{0, 0, 0}, 1, true}, {{2, 0, 4}, 0, true}, {{2, 0, 4}, 1, false}};
    for (const NoSwayCase& c : cases) {
        place();
        sway(c.target, c.time);
        // Set after sway(), which always turns the switch on.
        movement->hasIdleMovement = c.idle;
        start();
        seconds(0.5f);
        expectNear(at(), kStart);
    }
}

// The distance is 6 at 4 units a second: z 14 after one second, and done at 16 after 1.5 s. One
// step covers 0.08, so the stop may miss the mark by up to that, hence the tolerance of 0.1.
TEST_F(ObstacleMovementTest, HitSlidesForwardUntilItsDistanceIsCovered) {
    slide({0, 0, 6}, 4.0f, 1.0f);
    start();
    seconds(1.0f);
    expectNear(at(), kStart);  // no slide before a hit
    movement->Hit();
    seconds(1.0f);
    expectNear(at(), {1, 2, 14});
    EXPECT_FALSE(movement->isDistanceComplete);
    seconds(1.0f);
    EXPECT_TRUE(movement->isDistanceComplete);
    const Vec3 stopped = at();
    EXPECT_NEAR(stopped.z, 16.0f, 0.1f);
    seconds(1.0f);
    expectNear(at(), stopped);
}

// The sign of the distance sets the direction and the speed stays positive: 2 * 0.5 = 1 back to z
// 9, then a stop near 8.
TEST_F(ObstacleMovementTest, NegativeDistanceSlidesBackwards) {
    slide({0, 0, -2}, 2.0f, 1.0f);
    start();
    movement->Hit();
    seconds(0.5f);
    expectNear(at(), {1, 2, 9});
    seconds(1.0f);
    EXPECT_TRUE(movement->isDistanceComplete);
    EXPECT_NEAR(at().z, 8.0f, 0.1f);
}

TEST_F(ObstacleMovementTest, FrozenHitSlidesAtAQuarterOfItsSpeed) {
    slide({2, 0, 20}, 4.0f, 1.0f);
    movement->hasIceEffect = true;
    start();
    movement->Hit();
    seconds(1.0f);
    // Forward 4 / 4 = 1 unit in the second, sideways 2 * 0.25 = 0.5. The distance of 20 is long
    // enough that the slide does not end first.
    expectNear(at(), {1.5f, 2, 11});
}

TEST_F(ObstacleMovementTest, SidewaysSwingWithoutForwardSlideRunsForEver) {
    slide({2, 0, 0}, 4.0f, 1.0f);
    start();
    movement->Hit();
    seconds(1.0f);
    expectNear(at(), {3, 2, 10});
    seconds(20.0f);
    // 21 s after the hit the swing is again at its far side, as it was after 1 s. The wider
    // tolerance allows for float error summed over a thousand steps.
    expectNear(at(), {3, 2, 10}, 0.01f);
    EXPECT_FALSE(movement->isDistanceComplete);
}

TEST_F(ObstacleMovementTest, HitFreezesTheForwardSwayAndTheSwingOverridesSidewaysSway) {
    sway({1, 0, 4}, 1.0f);
    slide({-2, 0, 0}, 0.0f, 2.0f);
    start();
    seconds(0.5f);
    expectNear(at(), {1.5f, 2, 12});
    movement->Hit();
    seconds(1.0f);
    // z stays at the 12 it had at the hit. The swing starts its own clock then and counts from the
    // start x, not from the swayed 1.5: half of -2 after 1 of 2 seconds gives 1 - 1 = 0.
    expectNear(at(), {0, 2, 12});
}

// The slide of 1 unit at 10 a second ends after about 0.1 s, so at 0.5 s only the sway is left to
// move the object, and the flag decides whether it does.
TEST_F(ObstacleMovementTest, CompletedSlideStopsTheSwayWhenAsked) {
    for (const bool stopAll : {false, true}) {
        place();
        sway({2, 0, 0}, 1.0f);
        slide({0, 0, 1}, 10.0f, 1.0f);
        movement->stopAllMovementOnDistanceComplete = stopAll;
        start();
        movement->Hit();
        seconds(0.5f);
        ASSERT_TRUE(movement->isDistanceComplete);
        const Vec3 then = at();
        seconds(0.2f);
        EXPECT_EQ(at() == then, stopAll) << "stop all " << stopAll;
    }
}

TEST_F(ObstacleMovementTest, TakenObjectDoesNothing) {
    sway({2, 0, 4}, 1.0f);
    slide({0, 0, 6}, 4.0f, 1.0f);
    movement->isTaked = true;
    start();
    movement->Hit();
    seconds(1.0f);
    expectNear(at(), kStart);
}

}  // namespace
}  // namespace track_test

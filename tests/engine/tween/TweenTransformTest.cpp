/*
 * Checks the tweens that drive an object's transform: rotation, single-axis and local moves,
 * scale, jumps and shakes. The tests place the object through placement, start a tween on mover,
 * step time by hand and compare the resulting transform. Rotations are compared by direction or by
 * quaternion dot product, since different angles can describe the same orientation. Positions
 * along the way mostly allow a small tolerance, while end points are mostly compared exactly.
 */
#include <gtest/gtest.h>
#include "support/ExpectNear.h"

#include <cmath>
#include <vector>

#include "TweenFixture.h"

namespace {

using engine::Ease;
using engine::Quat;
using engine::RotateMode;
using engine::Vec3;

class TweenTransformTest : public TweenFixture {
protected:
    Vec3 forward() const { return placement.forward(); }
    // Gives the direction an object faces after a turn about Y: yaw 0 looks along +Z and yaw 90
    // along +X. Yaws 360 degrees apart give the same direction up to rounding, so the expected
    // yaws need no wrapping.
    static Vec3 forwardAtYaw(float degrees) {
        const float r = glm::radians(degrees);
        return {std::sin(r), 0.0f, std::cos(r)};
    }
};

using testing_support::expectNear;

struct RotationCase {
    const char* name;
    RotateMode mode;
    float startYaw;
    float givenYaw;
    bool relative;
    float yawHalfway;
    float yawAtEnd;
};

TEST_F(TweenTransformTest, ShortestPathAndFullTurn) {
    // From 350 to 10 the short way crosses 0 after 10 degrees, while plain interpolation of the
    // angles passes (350 + 10) / 2 = 180. A relative 360 from 30 ends at 390, which faces the same
    // way as 30, so just the halfway value, 210, shows that the turn was made.
    const RotationCase cases[] = {
        {"shortest across 0", RotateMode::Shortest, 350, 10, false, 0, 10},
        {"full turn interpolates the angles", RotateMode::FullTurn, 350, 10, false, 180, 10},
        {"relative 360 shortest stays put", RotateMode::Shortest, 30, 360, true, 30, 30},
        {"relative 360 full turn goes round", RotateMode::FullTurn, 30, 360, true, 210, 30},
        {"relative quarter turn", RotateMode::Shortest, 30, -90, true, -15, -60},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the object back to the case's start, because the previous case left it at its own
        // end yaw.
        placement.setEulerAngles(Vec3(0, c.startYaw, 0));
        tweens.rotate(mover, Vec3(0, c.givenYaw, 0), 1.0f, c.mode)
            .setRelative(c.relative)
            .setEase(Ease::Linear);
        tweens.step(0.5f);
        expectNear(forward(), forwardAtYaw(c.yawHalfway));
        tweens.step(0.5f);
        expectNear(forward(), forwardAtYaw(c.yawAtEnd));
    }
}

TEST_F(TweenTransformTest, FullTurnPassesEveryQuarter) {
    tweens.localRotate(mover, Vec3(0, 360, 0), 1.0f, RotateMode::FullTurn)
        .setRelative()
        .setEase(Ease::Linear);
    // The end of a full turn looks like its start, so the quarters in between are what prove that
    // the object went round, and in the direction of rising yaw.
    for (const float yaw : {90.0f, 180.0f, 270.0f, 360.0f}) {
        tweens.step(0.25f);
        expectNear(forward(), forwardAtYaw(yaw));
    }
}

TEST_F(TweenTransformTest, AxisMovesLeaveTheOtherAxesToOtherTweens) {
    placement.setPosition(Vec3(1, 2, 3));
    tweens.moveX(mover, 5.0f, 1.0f);
    tweens.moveY(mover, -2.0f, 0.5f);
    tweens.moveZ(mover, 1.0f, 1.0f).setRelative();
    // All three tweens are partway here, so one that wrote back a whole stored position would undo
    // the others. The next step also runs past the end of the 0.5 s Y move, which must still land
    // on -2. Z is relative: 3 + 1 = 4.
    tweens.step(0.25f);
    tweens.step(0.75f);
    EXPECT_EQ(placement.position(), Vec3(5, -2, 4));
}

TEST_F(TweenTransformTest, LocalMovesAndScalesWorkUnderAParent) {
    engine::GameObject& parent = engine.world().createObject("Parent");
    parent.transform().setPosition(Vec3(10, 0, 0));
    placement.setParent(&parent.transform(), false);
    tweens.localMove(mover, Vec3(0, 1, 0), 1.0f);
    tweens.scale(mover, 3.0f, 1.0f);
    tweens.step(1.0f);
    EXPECT_EQ(placement.localPosition(), Vec3(0, 1, 0));
    // The local end (0, 1, 0) is offset by the parent at x = 10, which tells a local move from a
    // world one.
    EXPECT_EQ(placement.position(), Vec3(10, 1, 0));
    EXPECT_EQ(placement.localScale(), Vec3(3));
}

TEST_F(TweenTransformTest, JumpArcsAndLandsExactlyOnTheEndPoint) {
    placement.setPosition(Vec3(0, 1, 0));
    // Two jumps in 1 s make arcs of 0.5 s with a height of 2 above the path, which stays at y = 1
    // here.
    tweens.jump(mover, Vec3(4, 1, 2), 2.0f, 2, 1.0f).setEase(Ease::Linear);
    tweens.step(0.25f);  // top of the first arc
    expectNear(placement.position(), Vec3(1, 3, 0.5f));
    tweens.step(0.25f);  // first landing
    expectNear(placement.position(), Vec3(2, 1, 1));
    // A quarter into the second arc the parabola gives 4 * 2 * 0.25 * 0.75 = 1.5, so y is 2.5. X
    // and Z simply follow the elapsed share, 0.625 of the way.
    tweens.step(0.125f);
    expectNear(placement.position(), Vec3(2.5f, 2.5f, 1.25f));
    tweens.step(0.375f);
    EXPECT_EQ(placement.position(), Vec3(4, 1, 2));
}

TEST_F(TweenTransformTest, ShakePositionStaysWithinStrengthAndEndsWhereItStarted) {
    const Vec3 start(1, 2, 3);
    const Vec3 strength(0.5f, 0.0f, 2.0f);
    placement.setLocalPosition(start);
    tweens.shakePosition(mover, 0.5f, strength, 10, 90.0f).setLoops(2);
    float farthest[2] = {0.0f, 0.0f};
    // Two loops of 0.5 s take 60 frames; stopping after 59 keeps the shake running while the
    // offsets are measured.
    for (int i = 0; i < 59; ++i) {
        tweens.step(1.0f / 60.0f);
        const Vec3 offset = placement.localPosition() - start;
        EXPECT_LE(std::abs(offset.x), strength.x + 1e-5f);
        // No strength on Y means no movement at all on that axis, hence the exact comparison.
        EXPECT_EQ(offset.y, 0.0f);
        EXPECT_LE(std::abs(offset.z), strength.z + 1e-5f);
        // The first 30 frames cover the first loop and the rest the second, so a shake that had
        // faded out for good after one loop would fail the second check.
        float& loopFarthest = farthest[i < 30 ? 0 : 1];
        loopFarthest = std::max(loopFarthest, glm::length(offset));
    }
    // Every loop is a full shake of its own.
    EXPECT_GT(farthest[0], 0.3f);
    EXPECT_GT(farthest[1], 0.3f);
    // The small extra makes up for rounding in the sum of 59 steps of 1/60 s, so the end is surely
    // reached.
    tweens.step(1.0f / 60.0f + 1e-4f);
    EXPECT_EQ(placement.localPosition(), start);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTransformTest, ShakeOscillatesAndFades) {
    // No randomness: the shake goes back and forth along one line, each peak smaller.
    tweens.shakePosition(mover, 1.0f, Vec3(1, 0, 0), 4, 0.0f);
    std::vector<float> peaks;
    for (int i = 1; i <= 4; ++i) {
        tweens.step(0.2f);  // five segments: every step lands on a peak
        peaks.push_back(placement.localPosition().x);
    }
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        // The peaks shrink by a fifth each time: 0.8, 0.6, 0.4, 0.2.
        EXPECT_NEAR(std::abs(peaks[i]), 1.0f - 0.2f * static_cast<float>(i + 1), 1e-5f);
        if (i > 0) {
            // A negative product means that neighbouring peaks lie on opposite sides of the start.
            EXPECT_LT(peaks[i] * peaks[i - 1], 0.0f) << "peak " << i << " kept its side";
        }
    }
}

TEST_F(TweenTransformTest, ShakeDrawsFromTheEngineGenerator) {
    auto shakePath = [this](std::uint64_t seed) {
        // Reseeding comes before the tween is made, so the random draws of this shake come from
        // the given seed. Putting the object back at zero gives the compared paths the same start.
        engine.random().reseed(seed);
        placement.setLocalPosition(Vec3(0));
        tweens.shakePosition(mover, 1.0f, Vec3(1));
        std::vector<Vec3> path;
        for (int i = 0; i < 10; ++i) {
            tweens.step(0.1f);
            path.push_back(placement.localPosition());
        }
        return path;
    };
    EXPECT_EQ(shakePath(5), shakePath(5));
    EXPECT_NE(shakePath(5), shakePath(6));
}

TEST_F(TweenTransformTest, ShakeRotationEndsOnTheStartOrientation) {
    const Quat start = engine::quatFromEuler(Vec3(10, 20, 30));
    placement.setLocalRotation(start);
    tweens.shakeRotation(mover, 0.5f, Vec3(15, 15, 15), 8).setLoops(2);
    bool turned = false;
    for (int i = 0; i < 59; ++i) {
        tweens.step(1.0f / 60.0f);
        // The absolute value is needed because q and -q are the same rotation. A dot below 0.999
        // means a turn of more than about 5 degrees from the start.
        turned = turned || std::abs(glm::dot(placement.localRotation(), start)) < 0.999f;
    }
    EXPECT_TRUE(turned);
    // Goes past the 1 s that the two loops take, so the orientation read next is the final one.
    tweens.step(0.1f);
    const Quat end = placement.localRotation();
    EXPECT_NEAR(std::abs(glm::dot(end, start)), 1.0f, 1e-6f);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

}  // namespace

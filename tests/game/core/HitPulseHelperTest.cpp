/*
 * Steps hitPulse frame by frame and checks that the scale swells, returns to rest under
 * overlapping pulses, and leaves other tweens alone.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenFixture.h"
#include "game/core/HitPulse.h"

namespace {

class HitPulseHelperTest : public TweenFixture {
protected:
    void seconds(float s) {
        // Adding 0.5 rounds to the nearest frame, so 0.05 s gives 3 even if the product falls just
        // short.
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) engine.frame(1.0f / 60.0f);
    }
};

TEST_F(HitPulseHelperTest, SwellsBySwellAndSettlesAtRest) {
    placement.setLocalScale(engine::Vec3(2.0f));
    game::hitPulse(mover, 0.5f, 0.1f);
    seconds(0.1f);
    // The swell is added, not multiplied: 2.0 + 0.5 = 2.5.
    EXPECT_NEAR(placement.localScale().x, 2.5f, 1e-3f);
    seconds(0.2f);
    EXPECT_NEAR(placement.localScale().x, 2.0f, 1e-4f);
}

TEST_F(HitPulseHelperTest, QuickPulsesNeverLeaveItSwollen) {
    placement.setLocalScale(engine::Vec3(1.0f));
    for (int hit = 0; hit < 3; ++hit) {
        game::hitPulse(mover, 0.3f, 0.1f);
        // The next pulse arrives mid-swell; taking that size as rest would leave it bigger each
        // time.
        seconds(0.05f);
    }
    seconds(0.5f);
    EXPECT_NEAR(placement.localScale().x, 1.0f, 1e-4f);
}

TEST_F(HitPulseHelperTest, AnIdentifiedPulseLeavesTheObjectsOtherTweensRunning) {
    placement.setLocalScale(engine::Vec3(1.0f));
    tweens.moveX(mover, 10.0f, 1.0f);
    game::hitPulse(mover, 0.2f, 0.05f, "Pop");
    game::hitPulse(mover, 0.2f, 0.05f, "Pop");
    seconds(0.5f);
    // Halfway through its second, the move must be under way, neither cancelled near 0 nor
    // finished at 10.
    EXPECT_GT(placement.localPosition().x, 1.0f);
    EXPECT_LT(placement.localPosition().x, 9.0f);
    EXPECT_NEAR(placement.localScale().x, 1.0f, 1e-4f);
}

}  // namespace

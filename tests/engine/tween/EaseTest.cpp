/*
 * Checks the easing curves as plain functions from time to progress: sample points inside the
 * range, exact values at and beyond its ends, and the lookup of a curve by name.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(EaseTest, CurvesHitKnownValues) {
    // Out curves mirror in curves: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375. InBack at 0.5 is
    // 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975, and OutBack at 0.5 is 1 minus that.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        // Back eases dip below 0 / swing past 1 by the 1.70158 overshoot.
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::InBack, 0.2f, -0.0464506f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBack, 0.8f, 1.0464506f},
    };
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(engine::evaluateEase(c.ease, c.t), c.expected, 1e-6f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(EaseTest, EveryCurveStartsAndEndsExactlyAndClampsOutside) {
    for (const Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
                            Ease::InBack, Ease::OutBack}) {
        SCOPED_TRACE(static_cast<int>(ease));
        // Compared exactly, without a tolerance, so rounding in a curve may not leave it just
        // short of 0 or 1.
        EXPECT_EQ(engine::evaluateEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(engine::evaluateEase(ease, 1.0f), 1.0f);
        EXPECT_EQ(engine::evaluateEase(ease, -0.5f), 0.0f);
        EXPECT_EQ(engine::evaluateEase(ease, 1.5f), 1.0f);
    }
}

TEST(EaseTest, NamesMapToEases) {
    const std::pair<const char*, Ease> names[] = {
        {"linear", Ease::Linear},         {"in-quad", Ease::InQuad}, {"out-quad", Ease::OutQuad},
        {"in-out-quad", Ease::InOutQuad}, {"in-back", Ease::InBack}, {"out-back", Ease::OutBack},
    };
    for (const auto& [name, ease] : names) EXPECT_EQ(engine::easeFromName(name), ease) << name;
    // An unknown name gives no ease instead of a default, and names are case-sensitive.
    EXPECT_EQ(engine::easeFromName("bounce"), std::nullopt);
    EXPECT_EQ(engine::easeFromName("Linear"), std::nullopt);
}

}  // namespace

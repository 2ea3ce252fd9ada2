/*
 * Runs an obstacle with three variants and checks which are shown, which one slides, and when. The
 * flags are read in the first frame, which also puts the moving variant at x -3 or 3. After a
 * random delay it crosses to the other side in four seconds. The first test covers the choice of
 * variant, the second measures the timing over several random seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/Engine.h"
#include "game/track/ObstacleRL.h"

namespace track_test {
namespace {

using engine::GameObject;

struct VariantCase {
    bool wall, spike, saw;
    int moving;  // index of the variant that moves: wall 0, spike 1, saw 2
};

// The test framework finds this by argument type and uses it to name the flags when a case fails.
void PrintTo(const VariantCase& c, std::ostream* out) {
    *out << "wall " << c.wall << ", spike " << c.spike << ", saw " << c.saw;
}

// A side-to-side obstacle placed at x 1 with its three variants at the centre.
class ObstacleRLTest : public ::testing::TestWithParam<VariantCase> {
protected:
    ObstacleRLTest() {
        GameObject& root = engine.world().createObject("Slider");
        root.transform().setPosition({1, 1, 20});
        slider = &root.addComponent<game::ObstacleRL>();
        // The order matters: it gives the indices that VariantCase::moving and the shown array
        // use.
        for (const char* name : {"Wall", "Spike", "Saw"}) {
            variants.push_back(&engine.world().createObject(name, &root.transform()));
        }
        slider->WallObs = engine::Ref(variants[0]);
        slider->SpikeObs = engine::Ref(variants[1]);
        slider->SawObs = engine::Ref(variants[2]);
    }

    engine::Engine engine{11};
    game::ObstacleRL* slider = nullptr;
    std::vector<GameObject*> variants;
};

// Wall goes before the others when several flags are set, so with all three on only the wall
// moves. With none set the saw slides although it is hidden.
TEST_P(ObstacleRLTest, ShowsItsFlaggedVariantsAndSlidesTheChosenOneAcrossTheRoad) {
    const VariantCase& c = GetParam();
    slider->Wall = c.wall;
    slider->Spike = c.spike;
    slider->Saw = c.saw;
    engine.frame(0.0f);

    const bool shown[] = {c.wall, c.spike, c.saw};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(variants[i]->activeSelf(), shown[i]) << i;
    const engine::Transform& moving = variants[static_cast<std::size_t>(c.moving)]->transform();
    const float fromX = moving.localPosition().x;
    // The starting side is random, so only the distance from the centre is fixed. The check is
    // exact because no movement has begun.
    EXPECT_EQ(std::abs(fromX), 3.0f);
    EXPECT_EQ(moving.localPosition().z, 0.0f);

    float low = fromX;
    float high = fromX;
    // 72 frames of 0.125 s make 9 s. The longest delay of 1 s and the crossing of 4 s fit in, so
    // both ends are reached whichever side came first.
    for (int i = 0; i < 8 * 9; ++i) {
        engine.frame(0.125f);
        low = std::min(low, moving.localPosition().x);
        high = std::max(high, moving.localPosition().x);
        EXPECT_EQ(moving.localPosition().y, 0.0f);
    }
    EXPECT_NEAR(low, -3.0f, 0.01f);
    EXPECT_NEAR(high, 3.0f, 0.01f);
    for (int i = 0; i < 3; ++i) {
        if (i == c.moving) continue;
        EXPECT_EQ(variants[i]->transform().localPosition().x, 0.0f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, ObstacleRLTest,
                         ::testing::Values(VariantCase{true, false, false, 0},
                                           VariantCase{true, true, true, 0},
                                           VariantCase{false, true, false, 1},
                                           VariantCase{false, false, true, 2},
                                           VariantCase{false, false, false, 2}));

TEST(ObstacleRLTimingTest, ReachesTheOtherSideFourSecondsAfterADelayOfAFifthToOneSecond) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        // A new seed for each pass varies the delay and the starting side.
        engine::Engine engine{seed};
        GameObject& root = engine.world().createObject("Slider");
        auto& slider = root.addComponent<game::ObstacleRL>();
        slider.Wall = true;
        GameObject& wall = engine.world().createObject("Wall", &root.transform());
        slider.WallObs = engine::Ref(&wall);
        engine.frame(0.0f);
        const float fromX = wall.transform().localPosition().x;
        // Negative means not seen yet. If the wall does not arrive, arrived stays at -1 and the
        // check on the difference fails.
        float started = -1.0f;
        float arrived = -1.0f;
        // 300 frames of 0.02 s give 6 s, one more than the longest delay and the crossing need
        // together.
        for (int i = 1; i <= 300 && arrived < 0; ++i) {
            engine.frame(0.02f);
            const float x = wall.transform().localPosition().x;
            if (started < 0 && x != fromX) started = 0.02f * static_cast<float>(i);
            // The far side is -fromX, so the sum is near zero on arrival, whichever side the wall
            // left from.
            if (std::abs(x + fromX) < 1e-3f) arrived = 0.02f * static_cast<float>(i);
        }
        EXPECT_GE(started, 0.2f) << "seed " << seed;
        // Times are known only to the frame, so the upper limit leaves a little over one frame of
        // 0.02 s above the full second.
        EXPECT_LE(started, 1.03f) << "seed " << seed;
        EXPECT_NEAR(arrived - started, 4.0f, 0.07f) << "seed " << seed;
    }
}

}  // namespace
}  // namespace track_test

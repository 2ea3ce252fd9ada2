/*
 * Checks how experience turns into an evolution level, a fill and the totals around it, and how
 * much one upgrade adds. Both are tables of cases over thresholds that are the cost of each step,
 * not running totals: 10, 20, 30 means levels begin at 10, 30 and 60.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/player/KartEvolution.h"

namespace {

using game::KartEvolution;

struct Case {
    float xp;
    std::vector<float> thresholds;
    int level;
    // The fill is the share of the current step already earned. At 25 it is (25 - 10) / 20 = 0.75.
    // From the last level on it stays at one and both totals are equal.
    float fill, levelXP, nextXP;
};

TEST(KartEvolutionTest, ExperienceGivesTheStepItsFillAndTheThresholdsAroundIt) {
    const std::vector<float> steps{10, 20, 30};
    const Case cases[] = {
        {0, steps, 0, 0.0f, 0, 10},
        {9.5f, steps, 0, 0.95f, 0, 10},
        {10, steps, 1, 0.0f, 10, 30},
        {25, steps, 1, 0.75f, 10, 30},
        {59, steps, 2, 29.0f / 30.0f, 30, 60},
        {60, steps, 3, 1.0f, 60, 60},
        {500, steps, 3, 1.0f, 60, 60},
        {5, {}, 0, 1.0f, 0, 0},
        {0, {0, 5}, 1, 0.0f, 0, 5},
    };
    for (const Case& c : cases) {
        const KartEvolution at = KartEvolution::of(c.xp, c.thresholds);
        EXPECT_EQ(at.level, c.level) << "xp " << c.xp;
        EXPECT_FLOAT_EQ(at.fill, c.fill) << "xp " << c.xp;
        EXPECT_FLOAT_EQ(at.levelXP, c.levelXP) << "xp " << c.xp;
        EXPECT_FLOAT_EQ(at.nextXP, c.nextXP) << "xp " << c.xp;
    }
}

// The gain depends on the step's cost and not on the progress in it: 20 / 5 = 4 at 10 experience,
// 30 / 5 = 6 at 59.
TEST(KartEvolutionTest, AnUpgradeGivesAFifthOfTheStepUnderWayAndNothingPastTheLast) {
    const std::vector<float> steps{10, 20, 30};
    const struct {
        float xp, gain;
    } cases[] = {{0, 2}, {9.9f, 2}, {10, 4}, {59, 6}, {60, 0}, {500, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(KartEvolution::upgradeGain(c.xp, steps), c.gain) << "xp " << c.xp;
    EXPECT_FLOAT_EQ(KartEvolution::upgradeGain(0, {}), 0.0f);
}

}  // namespace

/*
 * Runs traps through their list of phases and samples position or facing at chosen times. Each
 * phase applies a relative move or turn over its time and then waits its delay, and the list
 * repeats from the start. The tests build a trap first and then step the clock forward, choosing
 * sample times from the sum of the phase times and delays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/track/Traps.h"
#include "support/ExpectNear.h"
#include "support/GameFixture.h"

namespace track_test {
namespace {

using engine::Vec3;
using game::Traps;
using testing_support::expectNear;

// The vector is a displacement from wherever the trap then is, so repeated runs add up. Linear
// easing keeps progress proportional to time.
Traps::Phase move(const Vec3& by, float time, float delay) {
    return {Traps::mode::move, by, time, engine::Ease::Linear, delay};
}

// The vector holds degrees about each axis.
Traps::Phase turn(const Vec3& by, float time, float delay) {
    return {Traps::mode::rotate, by, time, engine::Ease::Linear, delay};
}

// A trap at (0, 1, 30) in the game scene, stepped an eighth of a second at a time.
class TrapsTest : public testing_support::GameFixture {
protected:
    // The scene is loaded before a test body can create its trap in it.
    TrapsTest() { loadGame(); }

    Traps& trap(std::vector<Traps::Phase> phases, float startDelay) {
        engine::GameObject& object = engine.world().createObject("Trap");
        object.transform().setPosition(kAt);
        auto& trap = object.addComponent<Traps>();
        trap.Phases = std::move(phases);
        trap.startDelay = startDelay;
        return trap;
    }
    // Runs until `t` seconds after the trap was made.
    void until(float t) {
        // The clock starts at zero with the fixture and is not reset by trap(), so the trap must
        // be made before the first call. Time stops at the first multiple of 0.125 that reaches
        // the target: 3.1 runs to 3.125. A target already passed runs nothing.
        while (elapsed < t) {
            engine.frame(kFrame);
            elapsed += kFrame;
        }
    }
    static constexpr float kFrame = 0.125f;
    static constexpr Vec3 kAt{0, 1, 30};
    float elapsed = 0;
};

TEST_F(TrapsTest, RisesAndComesBackEveryCycleWithItsPauses) {
    // One cycle lasts 6 seconds: rise 1, wait 2, fall 1, wait 2. After the half-second delay the
    // rise runs from about 0.5 to 1.5, the fall from 3.5 to 4.5 and the next rise from 6.5. The
    // mid-motion checks use wide bounds, so a frame's shift does not matter.
    Traps& riser = trap({move({0, 2, 0}, 1, 2), move({0, -2, 0}, 1, 2)}, 0.5f);
    const auto y = [&riser] { return riser.transform().position().y; };
    until(0.5f);
    EXPECT_EQ(y(), 1.0f) << "waits its start delay";
    until(1.0f);
    EXPECT_GT(y(), 1.2f);
    EXPECT_LT(y(), 2.8f);
    until(2.5f);
    EXPECT_FLOAT_EQ(y(), 3.0f);
    until(3.25f);
    EXPECT_FLOAT_EQ(y(), 3.0f) << "pauses after the rise";
    until(4.0f);
    EXPECT_GT(y(), 1.2f);
    EXPECT_LT(y(), 2.8f);
    until(5.5f);
    EXPECT_FLOAT_EQ(y(), 1.0f);
    until(7.0f);
    EXPECT_GT(y(), 1.2f) << "the first phase again";
    until(8.5f);
    EXPECT_FLOAT_EQ(y(), 3.0f);
}

TEST_F(TrapsTest, ASinglePhaseDrifts) {
    Traps& riser = trap({move({0, 2, 0}, 0.5f, 0.5f)}, 0);
    until(3.1f);
    // Three runs of 2 each lift it from 1 to 7; the fourth has not moved it yet.
    EXPECT_FLOAT_EQ(riser.transform().position().y, 7.0f);
}

// The cycle starts on the trap's first frame. Without a pause the next motion takes its first
// step a frame after the previous one ends, so the samples below sit at each cycle's rest.
TEST_F(TrapsTest, OneTurnPhaseTurnsAQuarterPerSecondForEver) {
    Traps& spinner = trap({turn({0, 90, 0}, 1, 0)}, 0);
    const Vec3 facings[] = {{1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    for (int turns = 1; turns <= 5; ++turns) {
        // A cycle is the one-second turn plus one frame, 1.125 in all, after the first frame's
        // 0.125. The samples fall at 1.25, 2.375 and so on.
        until(0.125f + 1.125f * static_cast<float>(turns));
        expectNear(spinner.transform().forward(), facings[turns - 1], 1e-4f);
    }
}

TEST_F(TrapsTest, TheFourthPhaseRunIsTheFirstAgain) {
    Traps& stepper = trap(
        {move({1, 0, 0}, 0.25f, 0.5f), move({0, 1, 0}, 0.25f, 0.5f), move({0, 0, 1}, 0.25f, 0.5f)},
        0);
    const Vec3 rests[] = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {2, 1, 1}, {2, 2, 1}};
    for (int phase = 0; phase < 5; ++phase) {
        // The first move ends at 0.375 and its rest at 0.875, so 0.625 is mid-rest. Each later
        // phase adds 0.75.
        until(0.625f + 0.75f * static_cast<float>(phase));
        expectNear(stepper.transform().position(), kAt + rests[phase]);
    }
}

TEST_F(TrapsTest, ExplodePhaseEndsTheCycle) {
    Traps& stopper = trap({move({0, 1, 0}, 0.25f, 0.25f),
                           {Traps::mode::explode, {}, 1, engine::Ease::Linear, 0},
                           move({0, 1, 0}, 0.25f, 0.25f)},
                          0);
    until(6.0f);
    // Only the first move counts, from 1 to 2. Running the third phase or repeating the list would
    // lift it further.
    EXPECT_FLOAT_EQ(stopper.transform().position().y, 2.0f);
}

TEST_F(TrapsTest, NoPhasesDoNothing) {
    Traps& idle = trap({}, 0.25f);
    log.lines.clear();
    until(3.0f);
    expectNear(idle.transform().position(), kAt);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(TrapsTest, PhaseTimesThatAreNotTimesAreReportedOnceAndTakenAsZero) {
    log.lines.clear();
    Traps& broken = trap({move({0, 1, 0}, -1.0f, 0.5f), move({0, 0, 1}, 0.25f, NAN)}, 0);
    until(3.0f);
    // The phases repeat within these three seconds, yet each bad value is logged once.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].text.find("phase 0"), std::string::npos);
    EXPECT_NE(log.lines[1].text.find("phase 1"), std::string::npos);
    // One run of a phase adds 1, so passing 1.5 needs a second run.
    EXPECT_GT(broken.transform().position().y, kAt.y + 1.5f) << "the cycle goes on";
    EXPECT_GT(broken.transform().position().z, kAt.z + 1.5f);
}

}  // namespace
}  // namespace track_test

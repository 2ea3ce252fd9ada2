/*
 * Runs a kart through jumps and boosts and checks their timing, speeds and side effects. Jumps
 * start from a direct call to Jump or from driving into a ramp volume; boosts start from a pad
 * volume or from setting HasBoost. Landing is inferred from the rumble it causes and from the
 * steering speed returning to its normal value. Loops that wait for a contact also stop at frame
 * 120, so a missed contact fails an assertion instead of hanging the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "game/core/IInteractable.h"
#include "game/player/KartFixture.h"
#include "game/track/Ramps.h"

namespace {

// Steps of 5 ms let the timeline be measured to within 0.006 s, just over one step.
constexpr float kFineStep = 1.0f / 200.0f;

// Counts how often the kart drove into it.
class Toll final : public engine::Behaviour, public game::IInteractable {
public:
    void Interact() override { ++interactions; }
    int interactions = 0;
};

class PlayerBoostJumpTest : public testing_support::KartFixture {
protected:
    void SetUp() override {
        build();
        play();
        kart().currentSpeed = kart().CarSpeed;
    }
    // Touchdown is recognised by its rumble of strength 0.5 for 0.2 s. Recorded events stay in the
    // list, so this remains true until a test clears them. The cast is there because haptics() is
    // reached through a non-const object, while this check changes nothing.
    bool landed() const {
        for (const auto& e : const_cast<PlayerBoostJumpTest*>(this)->haptics().events) {
            if (e.what == "constant" && e.amplitude == 0.5f && e.duration == 0.2f) return true;
        }
        return false;
    }
    // Jump changes the sideways speed at once, and the value returns some time after touchdown, so
    // this can still be false when landed() is already true.
    bool grounded() { return kart().currentSpeedSideways == kRunSensitivity; }
    float height() { return kart().transform().position().y; }
};

TEST_F(PlayerBoostJumpTest, JumpTimelineTouchesDownAndRegainsTheGround) {
    struct Case {
        bool boosting;
        float touchdown;
        float grounded;
    };
    // A boosted jump runs in 0.8 of the plain time: 0.775 * 0.8 = 0.62 s to touchdown and 1.025 *
    // 0.8 = 0.82 s to normal steering.
    for (const Case& c : {Case{false, 0.775f, 1.025f}, Case{true, 0.62f, 0.82f}}) {
        SCOPED_TRACE(c.boosting ? "boosting" : "plain");
        // Without this the second case would see the first case's landing rumble and report a
        // touchdown on its first step.
        haptics().events.clear();
        kart().HasBoost = c.boosting;
        kart().Jump("");
        EXPECT_FALSE(grounded()) << "airborne steering at once";
        // The value -1 marks a moment not reached yet. If it never comes, the -1 fails the
        // comparison below.
        float t = 0, touchdown = -1, back = -1, highest = 0;
        while (t < 1.5f && back < 0) {
            engine.frame(kFineStep);
            t += kFineStep;
            highest = std::max(highest, height());
            if (touchdown < 0 && landed()) touchdown = t;
            if (back < 0 && grounded()) back = t;
        }
        EXPECT_NEAR(touchdown, c.touchdown, 0.006f);
        EXPECT_NEAR(back, c.grounded, 0.006f);
        EXPECT_NEAR(highest, 4.0f, 0.01f);
        EXPECT_NEAR(height(), 1.0f, 1e-4f) << "back at rest height";
        EXPECT_EQ(trace.named("jump").back().text, "");
    }
}

TEST_F(PlayerBoostJumpTest, BoostStartedMidJumpKeepsTheTakeOffTiming) {
    kart().Jump("");
    seconds(0.2f);
    kart().HasBoost = true;
    float t = 0.2f;
    while (!landed() && t < 1.5f) {
        engine.frame(kFineStep);
        t += kFineStep;
    }
    EXPECT_NEAR(t, 0.775f, 0.02f);
}

TEST_F(PlayerBoostJumpTest, LeftAndRightRollTheModelOppositeWaysAndOthersDoNot) {
    struct Case {
        const char* rampType;
        float sign;  // of the roll early in the jump
    };
    // The ramp type is compared with its exact case, so "left" gives no roll, just like the empty
    // type.
    for (const Case& c : {Case{"Left", 1}, Case{"Right", -1}, Case{"", 0}, Case{"left", 0}}) {
        SCOPED_TRACE(c.rampType);
        engine::GameObject& model = *kart().CurrentKart()->KartParent;
        kart().Jump(c.rampType);
        seconds(0.25f);
        const engine::Vec3 roll = engine::eulerFromQuat(model.transform().localRotation());
        // Maps an angle from 0 to 360 degrees onto a signed one, so 330 becomes -30 and the
        // direction of the roll can be read from its sign.
        const float z = roll.z > 180.0f ? roll.z - 360.0f : roll.z;
        if (c.sign == 0) {
            EXPECT_NEAR(z, 0.0f, 0.5f);
        } else {
            EXPECT_GT(z * c.sign, 20.0f) << z;
        }
        // Together with the 0.25 s above this makes 1.25 s, past the 1.025 s that a plain jump
        // takes, so the next case starts from the ground.
        seconds(1.0f);
        // A quaternion and its negative describe the same rotation, and a full turn may end on
        // either, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(model.transform().localRotation(), engine::Quat(1, 0, 0, 0))),
                    1.0f, 1e-3f)
            << "a full turn ends level";
        EXPECT_EQ(trace.named("jump").back().text, c.rampType);
    }
}

TEST_F(PlayerBoostJumpTest, RampContactJumpsWithTheRampsType) {
    engine::BoxCollider& ramp = placeVolume("Ramp", "Ramp", 5);
    ramp.gameObject().addComponent<game::Ramps>().RampType = "Right";
    while (trace.named("jump").empty() && engine.time().frameCount() < 120) frames(1);
    ASSERT_EQ(trace.named("jump").size(), 1u);
    EXPECT_EQ(trace.named("jump")[0].text, "Right");
    EXPECT_FALSE(ramp.enabled());
}

TEST_F(PlayerBoostJumpTest, BoostPadMetDuringABoostIsSpentForNothing) {
    engine::BoxCollider& first = placeVolume("PadA", "Boost", 4);
    engine::BoxCollider& second = placeVolume("PadB", "Boost", 9);
    Toll& toll = second.gameObject().addComponent<Toll>();
    // Taken before the contact, so that the shrinking of a collected pad would show up as a
    // difference.
    const engine::Vec3 secondScale = second.transform().localScale();
    while (!kart().HasBoost && engine.time().frameCount() < 120) frames(1);
    ASSERT_TRUE(kart().HasBoost);
    EXPECT_FALSE(first.enabled());
    EXPECT_EQ(kart().CarSpeed, kart().BoostSpeed);
    EXPECT_EQ(kart().currentSpeed, kart().BoostSpeed);
    EXPECT_TRUE(kart().CurrentKart()->Rockets[0]->activeSelf());
    EXPECT_TRUE(kart().BoostParticle->activeSelf());

    while (toll.interactions == 0 && engine.time().frameCount() < 120) frames(1);
    EXPECT_EQ(toll.interactions, 1) << "the pad's own reaction still runs first";
    EXPECT_FALSE(second.enabled()) << "spent";
    // Leaves time for the first pad to finish shrinking, and for a wrongly started second boost or
    // collection to become visible.
    seconds(0.3f);
    EXPECT_EQ(trace.named("boost").size(), 1u) << "no second boost";
    EXPECT_EQ(second.transform().localScale(), secondScale) << "the spent pad is not collected";
    EXPECT_TRUE(second.gameObject().activeSelf());
    EXPECT_FALSE(first.gameObject().activeSelf()) << "the collected pad shrank away";
}

TEST_F(PlayerBoostJumpTest, BoostEndsAfterASecondBackAtDefaultSpeed) {
    placeVolume("Pad", "Boost", 4);
    while (!kart().HasBoost && engine.time().frameCount() < 120) frames(1);
    // The boost has to end at DefaultSpeed rather than at whatever CarSpeed holds by then, so 40
    // must not survive.
    kart().CarSpeed = 40;  // something else meddles during the boost
    seconds(1.05f);
    EXPECT_FALSE(kart().HasBoost);
    EXPECT_FALSE(kart().CurrentKart()->Rockets[0]->activeSelf());
    seconds(0.55f);
    EXPECT_EQ(kart().CarSpeed, kart().DefaultSpeed);
    EXPECT_EQ(kart().currentSpeed, kart().DefaultSpeed);
    EXPECT_FALSE(kart().BoostParticle->activeSelf());
}

// The boost's own end starts the long rumble and the shake while the boost still holds, then
// ends the boost.
TEST_F(PlayerBoostJumpTest, ABoostEndingOnItsOwnRumblesForFiveSeconds) {
    placeVolume("Pad", "Boost", 4);
    while (!kart().HasBoost && engine.time().frameCount() < 120) frames(1);
    // Drops the events recorded up to the start of the boost, so that the count covers just what
    // follows.
    haptics().events.clear();
    seconds(1.05f);
    ASSERT_FALSE(kart().HasBoost);
    int rumbles = 0;
    for (const auto& e : haptics().events)
        rumbles += e.what == "constant" && e.amplitude == 0.35f && e.duration == 5.0f;
    EXPECT_EQ(rumbles, 1);
}

}  // namespace

/*
 * Feeds touches, keys and speeds into a running kart and compares the body's velocity and the
 * kart's state with worked-out values. Forward speed comes from currentSpeed, while sideways speed
 * eases toward a target derived from the first finger's movement. Stun, recovery and speed mode
 * each change that rule, and the tests set their flags directly. Several tests set the time scale
 * to zero, so that frames run while the speeds stay put. Cases sharing one kart reset the velocity
 * or lift the fingers so that nothing carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "game/economy/CheatManager.h"
#include "game/player/KartFixture.h"
#include "game/player/PlayerOrb.h"

namespace {

using testing_support::KartFixture;

// The expected values for a single step below assume that frames() advances by this time.
constexpr float kFrame = 1.0f / 60.0f;
// Fraction of the gap to the steering target closed per frame at 60 fps.
constexpr float kSteer = 14.0f * kFrame;

class PlayerDrivingTest : public KartFixture {
protected:
    void SetUp() override {
        build();
        play();
        kart().currentSpeed = kart().CarSpeed;
        // The interface's reference width: a pixel here is a reference pixel.
        engine.input().setScreenSize(720, 1280);
    }
};

TEST_F(PlayerDrivingTest, TheBodyCarriesTheKartForwardOnlyInPlay) {
    seconds(1);
    EXPECT_NEAR(kart().transform().position().z, kart().CarSpeed, 0.5f);
    game().state = game::EX_GameManager::STATE::Pause;
    // Clears the speed left over from driving, so any further movement would have to come from the
    // kart setting it again while paused.
    body().velocity = engine::Vec3(0.0f);
    const float stoppedAt = kart().transform().position().z;
    seconds(1);
    EXPECT_EQ(kart().transform().position().z, stoppedAt);
}

TEST_F(PlayerDrivingTest, SteersTowardTheFingerAndStopsTheFrameTheFingerIsGone) {
    dragFirstFinger({40, 0});
    frames(1);
    // 40 px x sensitivity, scaled by the sensitivity a second time in normal driving.
    const float target = 40.0f * kRunSensitivity * kRunSensitivity;
    EXPECT_NEAR(velocity().x, target * kSteer, 1e-4f);
    EXPECT_FLOAT_EQ(velocity().z, kart().CarSpeed);
    frames(5);
    ASSERT_GT(velocity().x, 0.0f);

    liftFingers();
    frames(1);  // the touch ends during this frame and must not steer in it
    EXPECT_EQ(velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(velocity().z, kart().CarSpeed);
    frames(1);
    // The lifted touch still exists in the frame in which it ends and is gone one frame later, so
    // both frames are checked for steering.
    ASSERT_EQ(engine.input().touchCount(), 0);
    EXPECT_EQ(velocity().x, 0.0f);
}

TEST_F(PlayerDrivingTest, AFingerMovedAndLiftedInOneFrameDoesNotSteer) {
    // Press, movement and release all arrive before a single frame, so the kart meets a touch that
    // has moved but is already over.
    input.once = [](engine::Input& in) {
        in.pressPointer({360, 640});
        in.movePointer({60, 0});
        in.releasePointer();
    };
    frames(1);
    EXPECT_EQ(velocity().x, 0.0f);
}

TEST_F(PlayerDrivingTest, AFingerSteersAlikeOnEveryScreenWidthAndFrameRate) {
    // The same physical drag: 40 reference pixels per 60 Hz frame, the screen's own pixels being
    // wider or narrower than reference pixels and the frames shorter or longer.
    struct Case {
        int screenWidth;
        int framesPerSecond;
    };
    const float target = 40.0f * kRunSensitivity * kRunSensitivity;
    for (const Case c : {Case{720, 60}, Case{1440, 60}, Case{720, 120}, Case{1080, 120}}) {
        SCOPED_TRACE(testing::Message()
                     << c.screenWidth << " px wide at " << c.framesPerSecond << " Hz");
        // Each case has to reach the target from rest, not inherit the speed of the case before.
        body().velocity = engine::Vec3(0.0f);
        engine.input().setScreenSize(c.screenWidth, c.screenWidth * 16 / 9);
        // Converts 40 reference pixels per 60 Hz frame to the screen at hand: 80 pixels at 1440
        // wide and 60 Hz, 20 at 720 wide and 120 Hz, 30 at 1080 wide and 120 Hz.
        const float pixelsPerFrame =
            40.0f * (c.screenWidth / 720.0f) * (60.0f / static_cast<float>(c.framesPerSecond));
        dragFirstFinger({pixelsPerFrame, 0});
        // Half a second of frames at either rate, long enough for the easing to close in on the
        // target. At 60 Hz the remaining gap is about 0.77 to the power of 30, well below the 2%
        // allowed.
        for (int i = 0; i < c.framesPerSecond / 2; ++i) {
            engine.frame(1.0f / static_cast<float>(c.framesPerSecond));
        }
        EXPECT_NEAR(velocity().x, target, 0.02f * target);
        liftFingers();
        // The first frame ends the touch and the second removes it, so the next case starts with a
        // fresh finger.
        frames(2);
    }
}

TEST_F(PlayerDrivingTest, AStillFingerLetsTheSidewaysSpeedDecay) {
    dragFirstFinger({40, 0});
    frames(6);
    const float moving = velocity().x;
    ASSERT_GT(moving, 0.0f);

    // A finger held without moving gives a target of zero, so each frame keeps 1 - 14/60, about
    // 0.77, of the speed, and two frames keep about 0.59.
    dragFirstFinger({0, 0});
    frames(1);
    EXPECT_NEAR(velocity().x, moving * (1.0f - kSteer), 1e-4f);
    frames(1);
    EXPECT_NEAR(velocity().x, moving * (1.0f - kSteer) * (1.0f - kSteer), 1e-4f);
}

TEST_F(PlayerDrivingTest, OnlyTheFirstTouchSteers) {
    struct Case {
        float firstDx;
        float secondDx;
    };
    // In the first case just the second finger moves, so no steering is expected. In the second
    // the fingers pull in opposite directions, and a sum of both would come out with the wrong
    // sign.
    for (const Case c : {Case{0, 60}, Case{30, -90}}) {
        SCOPED_TRACE(testing::Message() << "first " << c.firstDx << ", second " << c.secondDx);
        body().velocity = engine::Vec3(0.0f);
        input.each = [c](engine::Input& in) {
            in.pressPointer({300, 900});
            in.movePointer({c.firstDx, 0});
            in.setTouch({7, {800, 900}, {c.secondDx, 0}, engine::TouchPhase::Moved});
        };
        frames(1);
        ASSERT_EQ(engine.input().touchCount(), 2);
        EXPECT_NEAR(velocity().x, c.firstDx * kRunSensitivity * kRunSensitivity * kSteer, 1e-4f);
        liftFingers();
        frames(2);
    }
}

TEST_F(PlayerDrivingTest, StunnedSpeedEasesTowardSevenAndAHalfAndIgnoresTouches) {
    // One start lies above and one below the resting speed of 7.5, so the easing is checked in
    // both directions.
    for (const float start : {14.0f, 3.0f}) {
        SCOPED_TRACE(testing::Message() << "from " << start);
        kart().isStunned = true;
        kart().currentSpeed = start;
        dragFirstFinger({80, 0});
        frames(1);
        // A twentieth of the gap is closed per frame: 14 becomes 13.675 and 3 becomes 3.225.
        const float expected = start + (7.5f - start) * 3.0f * kFrame;
        EXPECT_NEAR(kart().currentSpeed, expected, 1e-4f);
        EXPECT_EQ(velocity().x, 0.0f);
        EXPECT_FLOAT_EQ(velocity().z, kart().currentSpeed);
        seconds(3);
        EXPECT_NEAR(kart().currentSpeed, 7.5f, 0.01f);
    }
}

TEST_F(PlayerDrivingTest, RecoveryDrivesBackwardsThenForwardsAndEndsAtCruisingSpeed) {
    kart().ObstacleHit = true;
    kart().currentSpeed = -35.0f;
    frames(1);
    EXPECT_LT(velocity().z, 0.0f);
    // Allows at most 120 frames, so a recovery that never finishes fails the assertion after the
    // loop.
    int framesLeft = 120;
    while (kart().ObstacleHit && framesLeft-- > 0) {
        const float before = kart().currentSpeed;
        frames(1);
        // The frame that ends the recovery sets the speed straight to CarSpeed, which is above the
        // nine-tenths limit, so the limit is checked just while recovery goes on.
        if (kart().ObstacleHit) {
            EXPECT_LE(kart().currentSpeed, 0.9f * kart().CarSpeed);
        }
        EXPECT_GT(kart().currentSpeed, before);
    }
    ASSERT_FALSE(kart().ObstacleHit);
    EXPECT_EQ(kart().currentSpeed, kart().CarSpeed);
    EXPECT_EQ(velocity().z, kart().CarSpeed);
}

TEST_F(PlayerDrivingTest, RecoveryEndsOnlyAboveNineTenthsOfCruisingSpeed) {
    engine.time().setTimeScale(0.0f);  // frame time 0: the speed stays where it is put
    const float edge = 0.9f * kart().CarSpeed;
    struct Case {
        float speed;
        bool recovered;
    };
    // nextafter gives the smallest float above the edge. Recovery must go on at exactly nine
    // tenths and end one representable step higher, which pins the comparison as strictly greater.
    for (const Case c : {Case{edge, false}, Case{std::nextafter(edge, 100.0f), true}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        kart().ObstacleHit = true;
        kart().currentSpeed = c.speed;
        frames(1);
        EXPECT_EQ(!kart().ObstacleHit, c.recovered);
        EXPECT_EQ(kart().currentSpeed, c.recovered ? kart().CarSpeed : c.speed);
    }
}

TEST_F(PlayerDrivingTest, SpeedModeQuadruplesNormalSpeedAndDoublesRecoverySpeed) {
    // With no frame time the speed stays at 5, so the velocity shows the factor alone: 5 normally,
    // 20 in speed mode and 10 in speed mode during recovery.
    engine.time().setTimeScale(0.0f);
    struct Case {
        bool speedMode;
        bool recovering;
        float factor;
    };
    for (const Case c :
         {Case{false, false, 1}, Case{false, true, 1}, Case{true, false, 4}, Case{true, true, 2}}) {
        SCOPED_TRACE(testing::Message()
                     << "speed mode " << c.speedMode << ", recovering " << c.recovering);
        game::CheatManager::Instance()->speedMode = c.speedMode;
        kart().ObstacleHit = c.recovering;
        kart().currentSpeed = 5.0f;
        frames(1);
        EXPECT_FLOAT_EQ(velocity().z, 5.0f * c.factor);
    }
}

TEST_F(PlayerDrivingTest, TheRoadClampHoldsWhileATweenPushesTheKartOut) {
    // With no forward speed the tween is what moves the kart, and it aims for an x of 10, beyond
    // the clamp.
    kart().currentSpeed = 0.0f;
    engine.tweens().moveX(kart().gameObject(), 10.0f, 0.5f);
    // Forty frames outlast the half-second tween. The position is read after each one, so the
    // clamp has to take effect after the tween's move within the same frame.
    for (int i = 0; i < 40; ++i) {
        frames(1);
        ASSERT_LE(kart().transform().position().x, kart().clampValue) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(kart().transform().position().x, kart().clampValue);
}

TEST_F(PlayerDrivingTest, AbsurdDragsKeepTheKartSomewhereOnTheRoad) {
    // Infinity can turn into NaN once it is multiplied by zero or subtracted from itself, and 3e38
    // is close to the largest float, so a modest factor overflows it. Neither may reach the
    // position or the rotation, because a NaN there would spread to later frames.
    for (const float dx : {std::numeric_limits<float>::infinity(), -3e38f, 3e38f}) {
        dragFirstFinger({dx, dx});
        frames(10);
        const engine::Vec3 at = kart().transform().position();
        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << dx;
        EXPECT_LE(std::abs(at.x), kart().clampValue);
        const engine::Quat turn = kart().transform().rotation();
        EXPECT_TRUE(std::isfinite(turn.w) && std::isfinite(turn.y)) << dx;
    }
}

TEST_F(PlayerDrivingTest, WheelsSpinByTheSpeedInDegreesPerFrame) {
    kart().RotateWheels = true;
    // The wheel turns by the speed itself per frame, not scaled by frame time, so 30 gives 30
    // degrees after one frame.
    kart().currentSpeed = 30.0f;
    engine::GameObject& wheel = *kart().CurrentKart()->Wheels[0];
    frames(1);
    EXPECT_NEAR(wheel.transform().localEulerAngles().x, 30.0f, 0.01f);
    kart().isStunned = true;  // no spin while stunned
    frames(1);
    EXPECT_NEAR(wheel.transform().localEulerAngles().x, 30.0f, 0.01f);
}

TEST_F(PlayerDrivingTest, DeveloperKeysWorkInAnyState) {
    game().state = game::EX_GameManager::STATE::Pause;
    // Keeps hold of the first orb so that it can be recognised after L has moved it to the back of
    // the list.
    const engine::Ref<game::PlayerOrb> front(kart().OrbObjList.front());
    input.once = [](engine::Input& in) {
        in.pressKey(engine::Key::S);
        in.pressKey(engine::Key::L);
    };
    frames(1);
    EXPECT_TRUE(body().isKinematic);
    EXPECT_EQ(kart().OrbObjList.back(), front);
    // S has to be released before it can count as newly pressed. The second press switches
    // isKinematic back off.
    input.once = [](engine::Input& in) {
        in.releaseKey(engine::Key::S);
        in.releaseKey(engine::Key::L);
        in.pressKey(engine::Key::S);
    };
    frames(1);
    EXPECT_FALSE(body().isKinematic);
}

// Dust rises from the wheels only while they roll on the road.
TEST_F(PlayerDrivingTest, WheelDustShowsOnlyWhileTheWheelsRollOnTheRoad) {
    engine::GameObject& dust = engine.world().createObject("WheelDust", &kart().transform());
    dust.setActive(false);
    kart().WheelDust = engine::Ref(&dust);
    // Each row after the first changes what hides the dust, and the last returns to driving to
    // show that the dust comes back after a pause.
    const struct {
        const char* what;
        bool rolling;
        bool stunned;
        bool playing;
        bool shown;
    } cases[] = {
        {"driving", true, false, true, true},
        {"wheels still before the start", false, false, true, false},
        {"stunned", true, true, true, false},
        {"paused", true, false, false, false},
        {"driving again", true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kart().RotateWheels = c.rolling;
        kart().isStunned = c.stunned;
        game().state =
            c.playing ? game::EX_GameManager::STATE::Play : game::EX_GameManager::STATE::Pause;
        // Called directly instead of running a frame, so no time passes and no physics step
        // interferes between the cases.
        kart().Update();
        EXPECT_EQ(dust.activeSelf(), c.shown);
    }
    // The flags still hold the values of the last row, in which the dust shows, so the jump alone
    // must be what hides it.
    kart().Jump("Jump");
    kart().Update();
    EXPECT_FALSE(dust.activeSelf()) << "in the air";
}

}  // namespace

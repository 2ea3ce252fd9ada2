/*
 * Checks how the camera moves: the rig following its target, changes between viewpoints, shakes,
 * and the separate CameraFollow and LookAtCamera components. The fixture builds the scene in code,
 * and no test runs whole engine frames. Follow and look steps are called by hand, and runTweens()
 * advances the tweens that ChangeCamState() and CamShake() start, so a test sees the effect of one
 * mechanism at a time. Positions are compared in the rig's local space where the camera moves
 * between viewpoints, and in world space where the rig itself moves.
 */
#include <gtest/gtest.h>
#include "support/ExpectNear.h"

#include <array>
#include <cmath>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ui/RenderTweens.h"
#include "engine/services/Log.h"
#include "game/core/EX_GameManager.h"
#include "game/player/CameraFollow.h"
#include "game/player/EX_CameraManager.h"
#include "game/player/LookAtCamera.h"
#include "game/player/PlayerController.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using game::EX_CameraManager;
using State = EX_CameraManager::CameraState;

constexpr float kStep = 1.0f / 60.0f;

struct Viewpoint {
    Vec3 position;
    Vec3 euler;
};
// Idle, Run, Boost, Finish, Win.
constexpr std::array<Viewpoint, 5> kViewpoints{{{{0, 2, -4}, {10, 0, 0}},
                                                {{0, 6, -9}, {25, 0, 0}},
                                                {{0, 7, -12}, {20, 0, 0}},
                                                {{5, 4, -6}, {15, 320, 0}},
                                                {{4, 3, 6}, {15, 200, 0}}}};

using testing_support::expectNear;

// A quaternion and its negative are the same rotation, hence the absolute value of the dot
// product. The dot is the cosine of half the angle between the two, so a tolerance of 1e-4 accepts
// a difference of about 1.6 degrees.
void expectSameRotation(const Quat& actual, const Vec3& expectedEuler) {
    EXPECT_NEAR(std::abs(glm::dot(actual, engine::quatFromEuler(expectedEuler))), 1.0f, 1e-4f);
}

// A rig with its camera and five viewpoints, a target to follow, and a kart (inactive: its own
// steps are not under test) whose road clamp the follow reads.
class CameraRigTest : public testing_support::EngineFixture<> {
protected:
    CameraRigTest() : EngineFixture(7) {
        engine::World& world = engine.world();
        GameObject& kartObject = world.createObject("Kart");
        kartObject.setActive(false);
        auto& kart = kartObject.addComponent<game::PlayerController>();
        kart.clampValue = 4;
        // The rig reaches the kart through the game manager, so this link is what gives the follow
        // its road clamp.
        world.createObject("GameManager").addComponent<game::EX_GameManager>().player =
            engine::Ref(&kart);

        target = engine::Ref(&world.createObject("Target"));
        GameObject& rigObject = world.createObject("CameraRig");
        camera = engine::Ref(&world.createObject("Main Camera", &rigObject.transform()));
        camera->setTag("MainCamera");
        camera->addComponent<engine::Camera>();
        rig = engine::Ref(&rigObject.addComponent<EX_CameraManager>());
        rig->CameraParent = engine::Ref(&rigObject);
        rig->Camera = engine::Ref(camera.get());
        rig->target = engine::Ref(target.get());
        // The order matters: a camera state's number is the index of its viewpoint in
        // CameraPositions. Finish, for example, is state 3 and uses kViewpoints[3].
        for (const Viewpoint& v : kViewpoints) {
            // The viewpoints share the camera's parent, so a viewpoint's local position and
            // rotation can be compared directly with the camera's.
            GameObject& point = world.createObject("Viewpoint", &rigObject.transform());
            point.transform().setLocalPosition(v.position);
            point.transform().setLocalEulerAngles(v.euler);
            rig->CameraPositions.emplace_back(&point);
        }
    }

    void runTweens(float seconds) {
        // The small slack keeps rounding in the summed time from adding a step: 0.1 seconds gives
        // 6 steps, and 0.6 gives 36.
        for (float t = 0; t < seconds - 1e-4f; t += kStep) engine.tweens().step(kStep);
    }
    engine::Transform& cameraPlace() { return camera->transform(); }

    engine::Ref<GameObject> target;
    engine::Ref<GameObject> camera;
    engine::Ref<EX_CameraManager> rig;
};

// Each case is a single FixedUpdate(). The step closes smoothedSpeed of the gap in z, a quarter of
// that in y and a third of it in x, and a fraction above one closes the whole gap without
// overshooting. With 0.35 and the target at (1, 5, 10), z moves 0.35 * 10 = 3.5, y moves 0.35 / 4
// = 0.0875 towards height 1, and x moves 0.35 / 3. With 6, even the x fraction is 2, so the rig
// lands on its goal.
TEST_F(CameraRigTest, FollowKeepsToTheMiddleOfTheRoadAtHeightOne) {
    struct Case {
        const char* what;
        float smoothedSpeed;
        Vec3 rigStart;
        Vec3 targetAt;
        Vec3 expected;
    };
    // The kart's clampValue is 4, so the rig's sideways reach is 2.
    const Case cases[] = {
        {"whole gap closed: far right stops at half the clamp",
         6.0f,
         {0, 0, 0},
         {10, 5, 20},
         {2, 1, 20}},
        {"whole gap closed: far left stops at half the clamp",
         6.0f,
         {0, 3, 0},
         {-10, -3, -5},
         {-2, 1, -5}},
        {"initial fractions: a third in x, a quarter in y",
         0.35f,
         {0, 0, 0},
         {1, 5, 10},
         {0.35f / 3.0f, 0.0875f, 3.5f}},
        {"already beyond the reach it comes back",
         0.35f,
         {3, 1, 0},
         {10, 1, 0},
         {3.0f - 0.35f / 3.0f, 1, 0}},
        {"a jumping kart does not lift the rig", 0.35f, {0, 1, 4}, {0, 6, 4}, {0, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig->smoothedSpeed = c.smoothedSpeed;
        // Both places are set anew for each case, so no case depends on where the one before left
        // the rig.
        rig->CameraParent->transform().setPosition(c.rigStart);
        target->transform().setPosition(c.targetAt);
        rig->FixedUpdate();
        expectNear(rig->CameraParent->transform().position(), c.expected);
    }
}

TEST_F(CameraRigTest, RigStaysPutWithoutFollowOrKart) {
    // The target stands well away from the rig, so a follow step that did run would show in the
    // position.
    target->transform().setPosition({3, 0, 30});
    rig->canFollow = false;
    rig->FixedUpdate();
    expectNear(rig->CameraParent->transform().position(), Vec3(0));

    // Following is switched on again first, so that only the missing kart can be what holds the
    // rig still.
    rig->canFollow = true;
    game::EX_GameManager::Instance()->player = nullptr;
    rig->FixedUpdate();
    expectNear(rig->CameraParent->transform().position(), Vec3(0));
}

// The state changes at once, while the camera takes the given time to arrive. The tweens run for
// 0.6 seconds to be past the end of a 0.5 second change.
TEST_F(CameraRigTest, StateChangeEndsAtTheViewpoint) {
    rig->ChangeCamState(State::Finish, 0.5f);
    EXPECT_EQ(rig->currentCameraState, State::Finish);
    runTweens(0.6f);
    expectNear(cameraPlace().localPosition(), kViewpoints[3].position);
    expectSameRotation(cameraPlace().localRotation(), kViewpoints[3].euler);
}

// From yaw 350 to yaw 10 is 20 degrees through zero, or 340 degrees back through 180. Yaw is
// sampled after each step, because the end rotation alone would be the same for both ways.
TEST_F(CameraRigTest, StateChangeTurnsTheShortWay) {
    cameraPlace().setLocalEulerAngles({0, 350, 0});
    rig->CameraPositions[1]->transform().setLocalEulerAngles({0, 10, 0});
    rig->ChangeCamState(State::Run, 0.5f);
    // Forty steps are about 0.67 seconds, enough to pass the end of the 0.5 second turn.
    for (int i = 0; i < 40; ++i) {
        engine.tweens().step(kStep);
        const float yaw = cameraPlace().localEulerAngles().y;
        EXPECT_TRUE(yaw >= 349.9f || yaw <= 10.1f) << "yaw " << yaw << " went the long way";
    }
    expectSameRotation(cameraPlace().localRotation(), {0, 10, 0});
}

// The shake comes 0.3 seconds into a one second change. The camera must then stand at the Run
// viewpoint at once, since a shake around a halfway point would bring it back to the wrong place.
TEST_F(CameraRigTest, ShakeDuringStateChangeEndsTheChangeThenShakesAroundIt) {
    const Vec3 run = kViewpoints[1].position;
    rig->ChangeCamState(State::Run, 1.0f);
    runTweens(0.3f);
    rig->CamShake(0.25f, 0.15f, 40, 90);
    expectNear(cameraPlace().localPosition(), run);
    expectSameRotation(cameraPlace().localRotation(), kViewpoints[1].euler);

    float widest = 0;
    // Twelve steps are 0.2 seconds, so the samples all fall inside the 0.25 second shake.
    for (int i = 0; i < 12; ++i) {
        engine.tweens().step(kStep);
        widest = std::max(widest, glm::length(cameraPlace().localPosition() - run));
    }
    EXPECT_GT(widest, 0.005f) << "the camera never shook";
    // The strength limits each axis on its own. With 0.15 on all three, the offset can be as long
    // as 0.15 * sqrt(3), about 0.26.
    EXPECT_LE(widest, 0.15f * std::sqrt(3.0f) + 1e-4f) << "the shake went beyond its strength";
    // This brings the total to 0.3 seconds, past the end of the shake, when the camera must be
    // back on the viewpoint.
    runTweens(0.1f);
    expectNear(cameraPlace().localPosition(), run);
}

// A landing during a boost shakes the camera while the lens is still widening: the lens goes on
// widening instead of snapping to its end.
TEST_F(CameraRigTest, ShakeLeavesAFieldOfViewTweenRunning) {
    engine::Camera& lens = *camera->getComponent<engine::Camera>();
    lens.fieldOfView = 70.0f;
    engine::tweenFieldOfView(lens, 90.0f, 0.5f);
    runTweens(0.1f);
    const float widening = lens.fieldOfView;
    ASSERT_GT(widening, 70.0f);
    // The upper bound makes sure that the lens still has a visible way to go, so a snap to 90
    // could not be mistaken for progress.
    ASSERT_LT(widening, 85.0f);
    rig->CamShake(0.3f, 0.2f, 40, 90);
    // No tween step has run since the reading, so a difference here could only come from
    // CamShake() itself.
    EXPECT_FLOAT_EQ(lens.fieldOfView, widening);
    runTweens(0.2f);
    EXPECT_GT(lens.fieldOfView, widening);
    EXPECT_LT(lens.fieldOfView, 90.0f);
    // Now 0.6 seconds have run in total, past the tween's 0.5, so it must have reached its end
    // value.
    runTweens(0.3f);
    EXPECT_FLOAT_EQ(lens.fieldOfView, 90.0f);
}

TEST_F(CameraRigTest, LatestStateChangeWinsOverAnOlderLongerOne) {
    // A boost ending on the finish line: the boost view is still a second away when the finish
    // view is asked for, and the camera must end on the finish view.
    rig->ChangeCamState(State::Boost, 1.0f);
    runTweens(0.2f);
    rig->ChangeCamState(State::Finish, 0.3f);
    EXPECT_EQ(rig->currentCameraState, State::Finish);
    // In all 1.4 seconds pass, beyond the end of both changes. Were the older one still running,
    // it would finish last and leave the camera at the Boost viewpoint.
    runTweens(1.2f);
    expectNear(cameraPlace().localPosition(), kViewpoints[3].position);
    expectSameRotation(cameraPlace().localRotation(), kViewpoints[3].euler);
}

// Only the Idle and Run viewpoints remain, so Win, state 4, has no entry. The state is still taken
// over, a warning names its number, and the camera stays at its local origin even after the tweens
// have had time to run.
TEST_F(CameraRigTest, MissingViewpointIsReportedAndLeavesTheCamera) {
    rig->CameraPositions.resize(2);
    rig->ChangeCamState(State::Win, 0.5f);
    EXPECT_EQ(rig->currentCameraState, State::Win);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "camera state 4"));
    runTweens(0.6f);
    expectNear(cameraPlace().localPosition(), Vec3(0));
}

// Unlike the rig, this follow treats the axes alike and has no road clamp. With its default speed
// one step covers an eighth of the way, so (8, 4, -16) gives (1, 0.5, -2). A speed of 3 closes the
// whole gap and stops at the target.
TEST_F(CameraRigTest, CameraFollowClosesItsFractionOnEveryAxis) {
    GameObject& follower = engine.world().createObject("Follower");
    auto& follow = follower.addComponent<game::CameraFollow>();
    follow.target = engine::Ref(target.get());
    target->transform().setPosition({8, 4, -16});
    follow.FixedUpdate();
    expectNear(follower.transform().position(), {1, 0.5f, -2});

    follow.smoothedSpeed = 3.0f;
    follow.FixedUpdate();
    expectNear(follower.transform().position(), {8, 4, -16});
}

TEST_F(CameraRigTest, LookAtCameraPointsForwardAtTheMainCamera) {
    cameraPlace().setPosition({0, 0, -10});
    GameObject& sign = engine.world().createObject("Sign");
    auto& look = sign.addComponent<game::LookAtCamera>();
    // The last two places are straight above and straight below the camera. There the view
    // direction is parallel to the world's up axis, which gives no sideways direction to build a
    // rotation from, hence the check for NaN.
    const Vec3 places[] = {{3, 4, 5}, {-2, 0, -20}, {0, 9, -10}, {0, -5, -10}};
    for (const Vec3& at : places) {
        SCOPED_TRACE(at.x + at.y + at.z);
        sign.transform().setPosition(at);
        look.LateUpdate();
        const engine::Transform& t = sign.transform();
        expectNear(t.forward(), glm::normalize(Vec3(0, 0, -10) - at));
        EXPECT_FALSE(std::isnan(t.up().x));
        // Up may be level when the sign looks straight up or down, so zero is accepted and only a
        // clearly negative value fails.
        EXPECT_GE(t.up().y, -1e-4f) << "the sign turned upside down";
    }
}

TEST_F(CameraRigTest, LookAtCameraTurnsToANewMainCamera) {
    cameraPlace().setPosition({0, 0, -10});
    GameObject& sign = engine.world().createObject("Sign");
    auto& look = sign.addComponent<game::LookAtCamera>();
    // This first step aims at the old camera, so whatever the component keeps of it is in place
    // before that camera is destroyed.
    look.LateUpdate();
    expectNear(sign.transform().forward(), {0, 0, -1});

    engine.world().destroy(*camera);
    GameObject& replacement = engine.world().createObject("Replacement");
    replacement.setTag("MainCamera");
    replacement.addComponent<engine::Camera>();
    // The new camera lies along x and the old one along negative z, so the two directions cannot
    // be confused.
    replacement.transform().setPosition({10, 0, 0});
    look.LateUpdate();
    expectNear(sign.transform().forward(), {1, 0, 0});
}

}  // namespace

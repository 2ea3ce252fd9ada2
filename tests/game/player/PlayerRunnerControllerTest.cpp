/*
 * Runs a runner in a small scene built in code and steers it with scripted pointer input. Each
 * frame the engine polls the PointerScript, whose current action presses, moves or releases the
 * pointer; the controller turns that into a heading, and the tests read heading, velocity and the
 * animator's flag. load() builds the scene and normally starts play, so the options a test changes
 * have to be set before it. drag() stays in force every frame until release() or another drag()
 * replaces it.
 */
#include "game/player/PlayerRunnerController.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/ui/Button.h"
#include "engine/services/Log.h"
#include "game/core/RunnerGameManager.h"
#include "game/player/KartFixture.h"
#include "support/EngineFixture.h"

namespace {

using STATE = game::RunnerGameManager::STATE;

// Applies a test's pointer actions at the start of each frame, as a window would.
class PointerScript final : public engine::InputSource {
public:
    void poll(engine::Input& input, std::uint64_t) override {
        // With no action set nothing is sent; calling an empty std::function would throw.
        if (each) each(input);
    }
    std::function<void(engine::Input&)> each;
};

// The runner scene in small: the runner's game manager with its start control, and a runner with
// a rigid body and an animator (each can be left out).
class PlayerRunnerControllerTest : public testing_support::EngineFixture<> {
protected:
    PlayerRunnerControllerTest() : EngineFixture(7) {
        engine.setInputSource(&pointer);
        // The builder runs when a scene is loaded and reads withBody and keepWalking at that
        // moment, so changing them later has no effect on the current runner.
        engine.setSceneBuilder([this](engine::World& world, const std::string&) { build(world); });
    }

    void load(bool playing = true) {
        engine.loadScene("Runner");
        frames(1);
        if (playing) manager().StartGame();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.frame(1.0f / 60.0f);
    }
    // Presses the pointer at the screen's centre unless it is held, and moves it by `dx` pixels
    // every frame.
    void drag(float dx) {
        // The offset is captured by value because the action runs in later frames, after drag()
        // has returned. Pressing only when the pointer is up lets a second drag continue the same
        // press.
        pointer.each = [dx](engine::Input& in) {
            if (!in.mouseButton()) in.pressPointer({540, 960});
            in.movePointer({dx, 0});
        };
    }
    void release() {
        pointer.each = [](engine::Input& in) { in.releasePointer(); };
        // One frame has to run so that the release is polled; clearing the action first would
        // leave the pointer held.
        frames(1);
        pointer.each = nullptr;
    }
    // Gives a signed angle, so a turn to the left reads as negative instead of close to 360.
    float heading() { return game::RunnerGameManager::ConvertAngle(runner().eulerAngles().y); }
    engine::Vec3 velocity() { return body().velocity; }

    game::RunnerGameManager& manager() { return *game::RunnerGameManager::Instance(); }
    engine::Transform& runner() { return runner_->transform(); }
    game::PlayerRunnerController& controller() {
        return *runner_->getComponent<game::PlayerRunnerController>();
    }
    engine::Rigidbody& body() { return *runner_->getComponent<engine::Rigidbody>(); }
    bool running() { return runner_->getComponent<engine::Animator>()->GetBool("Running"); }

    bool withBody = true;
    bool keepWalking = false;
    PointerScript pointer;

private:
    void build(engine::World& world) {
        auto& manager = world.createObject("GameManager").addComponent<game::RunnerGameManager>();
        manager.StartControl =
            engine::Ref(&world.createObject("Start").addComponent<engine::Button>());
        // Replaced on every load, so the accessors above reach the runner of the newest scene.
        runner_ = engine::Ref(&world.createObject("Runner"));
        runner_->transform().setPosition({0, 1, 0});
        if (withBody) runner_->addComponent<engine::Rigidbody>().isKinematic = false;
        runner_->addComponent<engine::Animator>().boolParameters = {"Running"};
        auto& controller = runner_->addComponent<game::PlayerRunnerController>();
        controller.keepWalking = keepWalking;
        controller.autoCentering = true;
        // The tests repeat these numbers: 30 degrees as the heading limit, 4 as the sideways limit
        // and 8 as the speed.
        controller.rotateClamp = 30;
        controller.xPosClamp = 4;
        controller.speed = 8;
    }

    engine::Ref<engine::GameObject> runner_;
};

TEST_F(PlayerRunnerControllerTest, DraggingTurnsTowardTheDragAndRunsAlongTheHeading) {
    load();
    for (const float dx : {30.0f, -30.0f}) {
        SCOPED_TRACE(testing::Message() << "drag " << dx);
        // Straightened first so that the second drag is not judged by the turn left over from the
        // first.
        runner().setEulerAngles({0, 0, 0});
        drag(dx);
        frames(5);
        EXPECT_EQ(heading() > 0.0f, dx > 0.0f) << heading();
        EXPECT_EQ(velocity().x > 0.0f, dx > 0.0f);
        // Turning changes the direction of the velocity but not its length: at 30 degrees, 8
        // splits into 4 sideways and about 6.93 forward.
        EXPECT_NEAR(glm::length(velocity()), 8.0f, 1e-3f);
        EXPECT_TRUE(running());
        release();
    }
}

TEST_F(PlayerRunnerControllerTest, TheHeadingStaysWithinTheClampWhileHeldAndEasesBackAfter) {
    load();
    drag(400);
    for (int i = 0; i < 30; ++i) {
        frames(1);
        // Checked every frame, because a brief overshoot would not show in the final heading.
        ASSERT_LE(std::abs(heading()), 30.0f + 1e-3f) << "frame " << i;
    }
    EXPECT_NEAR(heading(), 30.0f, 1e-3f);
    release();
    // Read after release(), which runs a frame of its own. Each further frame keeps 95% of the
    // heading, for example 20 becomes 19, and 120 of them leave less than 0.07 degrees of the full
    // 30.
    const float before = heading();
    frames(1);
    EXPECT_NEAR(heading(), before * 0.95f, 1e-2f);
    frames(120);
    EXPECT_LT(std::abs(heading()), 0.1f);
}

// The trace tells where the runner heads: the heading after the clamp, as it runs.
TEST_F(PlayerRunnerControllerTest, TheTraceReportsTheClampedHeading) {
    // Created before the scene loads, so the recording covers the run from its first frame.
    testing_support::RecordedTrace trace;
    load();
    drag(400);
    frames(10);
    const auto moves = trace.named("runner");
    ASSERT_FALSE(moves.empty());
    EXPECT_NEAR(moves.back().number, 30.0f, 1e-3f);
    for (const auto& move : moves) EXPECT_LE(std::abs(move.number), 30.0f + 1e-3f);
    EXPECT_NEAR(moves.back().number, heading(), 1e-3f);
}

TEST_F(PlayerRunnerControllerTest, ReleaseStopsDeadUnlessItKeepsWalking) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keeps walking" : "stops on release");
        keepWalking = keep;
        load();
        // A drag of 0 holds the pointer without turning, so the whole speed of 8 lies along z and
        // 7.9 serves as the threshold for running.
        drag(0);
        frames(3);
        ASSERT_GT(velocity().z, 7.9f);
        release();
        frames(2);
        EXPECT_EQ(velocity().z > 7.9f, keep);
        EXPECT_EQ(running(), keep);
        drag(0);
        frames(1);
        EXPECT_GT(velocity().z, 7.9f) << "the next press runs again";
        EXPECT_TRUE(running());
        release();
    }
}

TEST_F(PlayerRunnerControllerTest, NothingHappensOutsidePlayNotEvenTheClamp) {
    load(false);
    ASSERT_EQ(manager().state, STATE::Pause);
    // Beyond the clamp of 4 on purpose: if the clamp worked while paused, x would change from 9.
    runner().setPosition({9, 1, 0});
    drag(60);
    frames(5);
    EXPECT_EQ(runner().position().x, 9.0f);
    EXPECT_EQ(heading(), 0.0f);
    EXPECT_EQ(velocity(), engine::Vec3(0.0f));
    EXPECT_FALSE(running());

    manager().StartGame();
    // The drag of 60 is still in force here, so the runner is pulled back to 4 even while steered
    // to the right.
    frames(1);
    EXPECT_FLOAT_EQ(runner().position().x, 4.0f) << "held within the clamp once playing";
}

TEST_F(PlayerRunnerControllerTest, WithoutARigidBodyItSaysSoAndOnlyTurns) {
    withBody = false;
    load();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no Rigidbody"));
    drag(30);
    frames(5);
    EXPECT_GT(heading(), 0.0f);
    // The heading is applied to the transform, but moving forward needs the body, so z stays at 0.
    EXPECT_EQ(runner().position().z, 0.0f);
}

}  // namespace

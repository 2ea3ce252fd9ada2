/*
 * Checks that a scene's sky component hands its colours and fog to the main camera when the engine
 * runs its first frame, and to no other camera. Without a camera it warns once and the frames go
 * on.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneSky.h"
#include "engine/services/Log.h"

namespace {

using engine::Color;

engine::SceneSky& nightSky(engine::World& world) {
    auto& sky = world.createObject("Sky").addComponent<engine::SceneSky>();
    sky.horizon = {0.3f, 0.1f, 0.4f, 1.0f};
    sky.top = {0.02f, 0.0f, 0.08f, 1.0f};
    sky.fogStart = 30.0f;
    sky.fogEnd = 150.0f;
    return sky;
}

TEST(SceneSkyTest, GivesTheMainCameraItsSkyAndFogAtStart) {
    engine::Engine engine{3};
    auto& side = engine.world().createObject("Side").addComponent<engine::Camera>();
    engine::GameObject& mainObject = engine.world().createObject("Main");
    mainObject.setTag("MainCamera");
    auto& main = mainObject.addComponent<engine::Camera>();
    // Remembered before the frame, so the check does not depend on a camera's default background.
    const Color sideBefore = side.background;
    // Added after both cameras, but the hand-over is only looked for once a frame has run.
    nightSky(engine.world());

    engine.frame(1.0f / 60.0f);

    EXPECT_EQ(main.background, Color(0.3f, 0.1f, 0.4f, 1.0f));
    EXPECT_EQ(main.skyTop, Color(0.02f, 0.0f, 0.08f, 1.0f));
    EXPECT_FLOAT_EQ(main.fogStart, 30.0f);
    EXPECT_FLOAT_EQ(main.fogEnd, 150.0f);
    EXPECT_EQ(side.background, sideBefore) << "only the main camera";
}

TEST(SceneSkyTest, WithoutACameraSaysSoAndGoesOn) {
    engine::Engine engine{4};
    engine::LogRecorder log;
    nightSky(engine.world());

    engine.frame(1.0f / 60.0f);
    // A second frame shows that the warning is not repeated.
    engine.frame(1.0f / 60.0f);

    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no camera to give the sky to"));
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace

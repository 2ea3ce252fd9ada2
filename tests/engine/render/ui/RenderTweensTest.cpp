/*
 * Runs the tweens for field of view, image fill and label fade on a real engine, stepping it in
 * fixed frames of 1/60 second. The tests look at the values halfway and after the end, and at what
 * happens when the animated object is destroyed midway.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/Label.h"
#include "engine/render/ui/RenderTweens.h"

namespace {

class RenderTweensTest : public ::testing::Test {
protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
    }
    engine::Engine engine{9};
};

TEST_F(RenderTweensTest, FieldOfViewFillAndFadeReachTheirEnds) {
    auto& object = engine.world().createObject("Widget");
    auto& camera = object.addComponent<engine::Camera>();
    auto& image = object.addComponent<engine::Image>();
    auto& label = object.addComponent<engine::Label>();
    label.color = {0.2f, 0.4f, 0.6f, 1.0f};
    image.fillAmount = 0;
    engine::tweenFieldOfView(camera, 90, 0.5f);
    // Linear easing makes the halfway value predictable; the field of view is only checked against
    // a range.
    engine::tweenFill(image, 1, 0.5f).setEase(engine::Ease::Linear);
    engine::tweenFade(label, 0, 0.5f);
    // 15 frames are 0.25 of the 0.5 seconds, so the fill is about 0.5.
    frames(15);
    EXPECT_GT(camera.fieldOfView, 60);
    EXPECT_LT(camera.fieldOfView, 90);
    EXPECT_NEAR(image.fillAmount, 0.5f, 0.02f);
    // 35 frames in all, about 0.58 seconds, pass the end; the values must stop exactly there.
    frames(20);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 90);
    EXPECT_FLOAT_EQ(image.fillAmount, 1);
    EXPECT_FLOAT_EQ(label.color.w, 0);
    EXPECT_FLOAT_EQ(label.color.x, 0.2f) << "a fade keeps the colour";
}

TEST_F(RenderTweensTest, KilledWithTheirObject) {
    auto& object = engine.world().createObject("Widget");
    auto& image = object.addComponent<engine::Image>();
    bool completed = false;
    engine::tweenFill(image, 0, 1).onComplete([&completed] { completed = true; });
    frames(5);
    engine.world().destroy(object);
    // 1.5 seconds outlast the one-second tween, so a surviving one would have set completed.
    frames(90);
    EXPECT_FALSE(completed);
    EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/ui/UiFixture.h"
#include "game/ui/Breathe.h"

namespace uitest {
namespace {

// A control authored at twice its size, so a pulse that forgets its rest size shows.
class BreatheTest : public UiFixture {
protected:
    GameObject& control = widget("Start", {400, 100});
    BreatheTest() {
        control.transform().setLocalScale(Vec3(2.0f, 2.0f, 1.0f));
        // The default breath: 1.08 times, 0.6 seconds each way.
        control.addComponent<game::Breathe>();
        frame();
    }
    // The largest x scale seen over `count` frames.
    float widestOver(int count) {
        float widest = 0.0f;
        for (int i = 0; i < count; ++i) {
            frame();
            widest = std::max(widest, control.transform().localScale().x);
        }
        return widest;
    }
};

TEST_F(BreatheTest, BreathesAroundItsAuthoredSize) {
    const float widest = widestOver(80);
    EXPECT_NEAR(widest, 2.16f, 0.01f) << "up to scale times the authored size";
    frame();
    EXPECT_GE(control.transform().localScale().x, 2.0f - 1e-4f) << "never below the authored size";
}

TEST_F(BreatheTest, HiddenItRestsAtItsAuthoredSizeAndBreathesAgainWhenShown) {
    widestOver(10);
    control.setActive(false);
    EXPECT_EQ(control.transform().localScale(), Vec3(2.0f, 2.0f, 1.0f));
    frame();
    EXPECT_EQ(control.transform().localScale(), Vec3(2.0f, 2.0f, 1.0f)) << "its tween went";

    control.setActive(true);
    EXPECT_NEAR(widestOver(80), 2.16f, 0.01f) << "the same breath, not one on top of the last";
}

}  // namespace
}  // namespace uitest

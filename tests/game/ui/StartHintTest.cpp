/*
 * Checks that the start hint stays while a finger only rests on the screen, goes once the finger
 * drags, and stops breathing when it goes. Pointer input is fed through the callback given to
 * frame(), and the fixture runs one frame after adding the components, before a test begins.
 */
#include <gtest/gtest.h>

#include "engine/render/ui/UiFixture.h"
#include "game/ui/Breathe.h"
#include "game/ui/StartHint.h"

namespace uitest {
namespace {

class StartHintTest : public UiFixture {
protected:
    GameObject& hint = widget("Hint", {500, 60});
    StartHintTest() {
        hint.addComponent<game::StartHint>();
        hint.addComponent<game::Breathe>();
        frame();
    }
};

TEST_F(StartHintTest, StaysThroughATapAndGoesWithTheFirstDrag) {
    frame([](engine::Input& in) { in.pressPointer({540, 500}); });
    frame();
    EXPECT_TRUE(hint.activeSelf()) << "a finger at rest is no drag";
    frame([](engine::Input& in) { in.movePointer({12, 0}); });
    EXPECT_FALSE(hint.activeSelf());
    frame([](engine::Input& in) { in.releasePointer(); });
    EXPECT_FALSE(hint.activeSelf());
}

TEST_F(StartHintTest, BreathesUntilItGoes) {
    frame();
    frame();
    EXPECT_GT(hint.transform().localScale().x, 1.0f);
    frame([](engine::Input& in) {
        in.pressPointer({540, 500});
        in.movePointer({0, -20});
    });
    // Read once the drag has hidden the hint, so a tween still running would show as a different
    // scale a frame later.
    const float scale = hint.transform().localScale().x;
    frame();
    EXPECT_FLOAT_EQ(hint.transform().localScale().x, scale) << "its tween went with it";
}

}  // namespace
}  // namespace uitest

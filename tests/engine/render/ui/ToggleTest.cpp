/*
 * Switches a toggle on and off and checks that one of its two look objects is active while the
 * other is not. The looks are children of the switch and are attached to the toggle by reference.
 * The static showLook is also called directly, with one look destroyed or missing.
 */
#include <gtest/gtest.h>

#include "engine/render/ui/Toggle.h"
#include "engine/render/ui/UiFixture.h"

namespace uitest {
namespace {

using engine::Toggle;

class ToggleTest : public UiFixture {
protected:
    GameObject& switchObject = widget("Switch", {80, 80});
    GameObject& offLook = widget(switchObject.transform(), "Off", {80, 80});
    GameObject& onLook = widget(switchObject.transform(), "On", {80, 80});
};

TEST_F(ToggleTest, ShowsExactlyTheLookOfItsState) {
    Toggle& toggle = switchObject.addComponent<Toggle>();
    toggle.offLook = engine::Ref(&offLook);
    toggle.onLook = engine::Ref(&onLook);
    // True comes twice in a row, so setting the state the toggle already has is covered as well as
    // both changes.
    for (const bool on : {false, true, true, false}) {
        toggle.setIsOn(on);
        EXPECT_EQ(toggle.isOn(), on);
        EXPECT_EQ(onLook.activeSelf(), on);
        EXPECT_EQ(offLook.activeSelf(), !on);
    }
}

TEST_F(ToggleTest, AnAbsentLookIsLeftOutAndTheOtherStillFollows) {
    engine.world().destroy(offLook);
    // The off look is already destroyed, yet the on look must still be switched off.
    Toggle::showLook(engine::Ref<GameObject>(&offLook), engine::Ref<GameObject>(&onLook), false);
    EXPECT_FALSE(onLook.activeSelf());
    Toggle::showLook({}, engine::Ref<GameObject>(&onLook), true);
    EXPECT_TRUE(onLook.activeSelf());
}

}  // namespace
}  // namespace uitest

/*
 * Feeds pointer presses, moves and releases through whole engine frames and checks which buttons
 * report a click. Each button made by the fixture appends its name to a shared list, so the list
 * shows both who was clicked and how often. The tests cover overlap, blocked and disabled buttons,
 * nested images, and listeners that destroy their own button. The last three leave the pointer out
 * and work on buttons directly, by name, by press or by copying.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/ui/Button.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/UiFixture.h"
#include "engine/render/ui/UiInput.h"

namespace uitest {
namespace {

using engine::Button;
using engine::Image;
using engine::Input;

// Two overlapping buttons: "Back" (100..300 x 100..300) and, drawn after it, "Front"
// (200..400 x 200..400). A UiInput on the canvas turns presses into clicks.
class UiInputTest : public UiFixture {
protected:
    UiInputTest() {
        ui = &canvas.addComponent<engine::UiInput>();
        back = &addButton("Back", {100, 100});
        front = &addButton("Front", {200, 200});
    }

    // Anchor and pivot are both zero, so the corner is the widget's lower-left corner in screen
    // pixels: {100, 100} with size 200 covers 100..300. The listener keeps the name pointer
    // itself, so the name must outlive the button; the callers pass string literals.
    Button& addButton(const char* name, Vec2 corner) {
        GameObject& object = widget(name, {200, 200}, {0, 0}, {0, 0}, corner);
        object.addComponent<Image>();
        auto& button = object.addComponent<Button>();
        button.addListener([this, name] { clicks.emplace_back(name); });
        return button;
    }

    // Press and release fall in two separate frames. The move is relative, so it is given as up -
    // down, and it comes before the release so that the release happens at the new position.
    void tap(Vec2 down, Vec2 up) {
        frame([down](Input& in) { in.pressPointer(down); });
        frame([delta = up - down](Input& in) {
            in.movePointer(delta);
            in.releasePointer();
        });
    }

    engine::UiInput* ui = nullptr;
    Button* back = nullptr;
    Button* front = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UiInputTest, PressAndReleaseInsideClicks) {
    tap({150, 150}, {160, 140});
    EXPECT_EQ(clicks, std::vector<std::string>{"Back"});
}

TEST_F(UiInputTest, PressAndReleaseInTheSameFrameClicks) {
    // Both events arrive before the interface looks at the input once, so the click must not
    // depend on seeing the pointer held in some frame.
    frame([](Input& in) {
        in.pressPointer({150, 150});
        in.releasePointer();
    });
    EXPECT_EQ(clicks, std::vector<std::string>{"Back"});
}

TEST_F(UiInputTest, PressOrReleaseOutsideDoesNotClick) {
    // A click needs both ends on the same button: the first tap leaves the button, the second
    // begins outside it, and the third goes from Back to Front, since (350, 350) is beyond Back's
    // edge at 300.
    tap({150, 150}, {700, 700});
    tap({700, 700}, {150, 150});
    tap({150, 150}, {350, 350});  // ends on the other button
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiInputTest, TopmostInDrawOrderWins) {
    // The point (250, 250) lies in both buttons, and Front was created later, so it is drawn on
    // top.
    tap({250, 250}, {250, 250});
    EXPECT_EQ(clicks, std::vector<std::string>{"Front"});
}

TEST_F(UiInputTest, ButtonThatCannotClickNeitherClicksNorLetsThePressThrough) {
    const struct {
        const char* name;
        std::function<void(Button&)> disable;
    } cases[] = {
        {"inactive object", [](Button& b) { b.gameObject().setActive(false); }},
        {"not interactable", [](Button& b) { b.interactable = false; }},
        {"disabled button", [](Button& b) { b.setEnabled(false); }},
    };
    // Both buttons are switched off in each case, so neither the point on Back alone nor the one
    // in the overlap may add a click.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.disable(*back);
        c.disable(*front);
        tap({150, 150}, {150, 150});
        tap({250, 250}, {250, 250});
        EXPECT_TRUE(clicks.empty());
        // All three switches are put back whichever one the case used, so the next case starts
        // with two working buttons. The tap after the loop confirms that they work again.
        back->gameObject().setActive(true);
        front->gameObject().setActive(true);
        back->interactable = front->interactable = true;
        back->setEnabled(true);
        front->setEnabled(true);
    }
    tap({250, 250}, {250, 250});
    EXPECT_EQ(clicks, std::vector<std::string>{"Front"});
}

TEST_F(UiInputTest, ImageInsideAButtonPressesThatButton) {
    GameObject& icon = widget(back->gameObject().transform(), "Icon", {50, 50}, {0, 0}, {0, 0});
    icon.addComponent<Image>();
    // The icon sits in Back's lower-left corner and covers 100..150, so this point hits the icon
    // first. It has no button of its own, and the press goes to the one on its parent.
    tap({110, 110}, {110, 110});
    EXPECT_EQ(clicks, std::vector<std::string>{"Back"});
}

TEST_F(UiInputTest, RaycastImageOnTopSwallowsThePressUnlessItIgnoresRaycasts) {
    // Centred at (540, 960), the veil reaches from (-460, -40) to (1540, 1960) and so covers the
    // whole screen. It is created last and therefore lies above both buttons.
    GameObject& veil = widget("Veil", {2000, 2000});
    Image& image = veil.addComponent<Image>();
    tap({150, 150}, {150, 150});
    EXPECT_TRUE(clicks.empty());
    image.raycastTarget = false;
    tap({150, 150}, {150, 150});
    EXPECT_EQ(clicks, std::vector<std::string>{"Back"});
}

TEST_F(UiInputTest, ListenerMayDestroyItsButton) {
    int after = 0;
    // This is the button's second listener, after the one that records the name. The third must
    // still run although the second has destroyed the button, so the list of listeners has to
    // survive the call.
    back->addListener([this] { engine.world().destroy(back->gameObject()); });
    back->addListener([&after] { ++after; });
    engine::Ref<Button> handle(back);
    tap({150, 150}, {150, 150});
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(handle);
    tap({150, 150}, {150, 150});  // nothing is left there to click
    EXPECT_EQ(clicks, std::vector<std::string>{"Back"});
}

TEST_F(UiInputTest, PointerOverUiFollowsWhereThePressBegan) {
    const struct {
        const char* name;
        Vec2 down;
        Vec2 held;
        bool overUi;
    } cases[] = {
        {"on a button", {150, 150}, {150, 150}, true},
        {"off the interface", {700, 700}, {700, 700}, false},
        {"began on a button, dragged off", {150, 150}, {700, 700}, true},
        {"began off, dragged over a button", {700, 700}, {150, 150}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame([&c](Input& in) { in.pressPointer(c.down); });
        // The two starting points have x = 150 on a button and x = 700 off the interface, so
        // comparing with 500 tells them apart.
        EXPECT_EQ(ui->pointerOverUi(), c.down.x < 500);
        frame([&c](Input& in) { in.movePointer(c.held - c.down); });
        EXPECT_EQ(ui->pointerOverUi(), c.overUi);
        frame([](Input& in) { in.releasePointer(); });
        // The answer is fixed when the press begins. It still holds in the frame of the release,
        // so code reacting to the release can ask, and it drops in the frame after.
        EXPECT_EQ(ui->pointerOverUi(), c.overUi);
        frame();
        EXPECT_FALSE(ui->pointerOverUi());  // no press under way
    }
}

TEST_F(UiInputTest, PressByNameFindsTheActiveButton) {
    GameObject& hidden = widget("Start", {10, 10});
    hidden.addComponent<Button>().addListener([this] { clicks.emplace_back("hidden"); });
    // Two objects share the name Start. While the first is the only one, the search finds nothing
    // because it is inactive; later it must pass over it and return the second.
    hidden.setActive(false);
    EXPECT_EQ(Button::findByName("Start"), nullptr);
    GameObject& shown = widget("Start", {10, 10});
    shown.addComponent<Button>().addListener([this] { clicks.emplace_back("shown"); });

    ASSERT_EQ(Button::findByName("Start"), shown.getComponent<Button>());
    EXPECT_TRUE(Button::findByName("Start")->press());
    EXPECT_EQ(clicks, std::vector<std::string>{"shown"});
    EXPECT_EQ(Button::findByName("Missing"), nullptr);
}

TEST_F(UiInputTest, PressOnAButtonThatCannotClickRunsNothing) {
    back->interactable = false;
    // The return value tells the caller whether the press counted; here no listener may run.
    EXPECT_FALSE(back->press());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiInputTest, CopiedButtonKeepsFieldsButNotListeners) {
    back->interactable = false;
    GameObject& copy = engine.world().instantiate(back->gameObject(), &canvas.transform());
    Button* button = copy.getComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->interactable);
    button->interactable = true;
    // The press succeeds on the copy, yet the list stays empty, because the listener that records
    // Back was not carried over.
    EXPECT_TRUE(button->press());
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
}  // namespace uitest

/*
 * Sends mouse and finger events through PointerTranslator and reads the outcome from Input. Mouse
 * events come in window units and finger events as fractions of the window, both with y growing
 * downward, and both end up as pixels. The sizes are set before the first event, and beginFrame
 * separates the frames in which phases and deltas are counted. The first touch, id 0, doubles as
 * the mouse pointer, so the mouse and the first finger compete for it.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/platform/Input.h"
#include "engine/platform/PointerTranslator.h"

namespace {

using engine::Input;
using engine::PointerTranslator;
using engine::TouchPhase;
using engine::Vec2;

struct Mapping {
    const char* name;
    Vec2 windowSize;
    Vec2 drawableSize;
    Vec2 windowPoint;
    Vec2 expectedPixel;
};

void PrintTo(const Mapping& mapping, std::ostream* out) {
    *out << mapping.name;
}

// Window units count from the top-left; Input's pixels count from the bottom-left, and a click
// lands in the middle of the pixels it covers.
const Mapping kMappings[] = {
    {"TopLeft", {100, 200}, {100, 200}, {0, 0}, {0.5f, 199.5f}},
    {"BottomRight", {100, 200}, {100, 200}, {99, 199}, {99.5f, 0.5f}},
    {"HighDensity", {100, 200}, {200, 400}, {10, 20}, {21, 359}},
};

class PointerTranslatorMappingTest : public ::testing::TestWithParam<Mapping> {};

TEST_P(PointerTranslatorMappingTest, MousePressLandsOnTheDrawablePixel) {
    Input input;
    PointerTranslator pointer;
    pointer.setSizes(input, GetParam().windowSize, GetParam().drawableSize);
    input.beginFrame();
    pointer.mouseDown(input, GetParam().windowPoint);
    ASSERT_EQ(input.touchCount(), 1);
    // For HighDensity a window unit covers 2 pixels: x is (10 + 0.5) * 2 = 21 and y is 400 - (20 +
    // 0.5) * 2 = 359.
    EXPECT_EQ(input.touch(0).position, GetParam().expectedPixel);
    EXPECT_EQ(input.mousePosition(), GetParam().expectedPixel);
    EXPECT_EQ(input.screenWidth(), static_cast<int>(GetParam().drawableSize.x));
    EXPECT_EQ(input.screenHeight(), static_cast<int>(GetParam().drawableSize.y));
}

// GoogleTest builds test names from these, so the names in the table have to be unique and without
// spaces.
INSTANTIATE_TEST_SUITE_P(Sizes, PointerTranslatorMappingTest, ::testing::ValuesIn(kMappings),
                         [](const auto& mapping) { return std::string(mapping.param.name); });

class PointerTranslatorTest : public ::testing::Test {
protected:
    // Window and drawable have the same size, so one unit is one pixel in the tests below.
    void SetUp() override {
        pointer.setSizes(input, {100, 200}, {100, 200});
        input.beginFrame();
    }
    void nextFrame() { input.beginFrame(); }

    Input input;
    PointerTranslator pointer;
};

TEST_F(PointerTranslatorTest, MouseDragIsTheFirstTouchWithUpwardDeltas) {
    pointer.mouseDown(input, {10, 100});
    EXPECT_TRUE(input.mouseButtonDown());
    nextFrame();
    pointer.mouseMove(input, {12, 96});  // the window's y grows downward
    pointer.mouseMove(input, {15, 94});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).id, 0);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    // Both moves fall in one frame and add up: 15 - 10 = 5 to the right and 100 - 94 = 6 upward.
    EXPECT_EQ(input.touch(0).deltaPosition, Vec2(5, 6));
    nextFrame();
    pointer.mouseUp(input, {15, 94});
    EXPECT_TRUE(input.mouseButtonUp());
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    // The button comes up where the last move ended, and that move belongs to the frame before.
    EXPECT_EQ(input.touch(0).deltaPosition, Vec2(0, 0));
}

TEST_F(PointerTranslatorTest, MouseMovingWithoutTheButtonOnlyMovesThePointer) {
    pointer.mouseMove(input, {49, 99});
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.mouseButton());
    EXPECT_EQ(input.mousePosition(), Vec2(49.5f, 100.5f));
}

TEST_F(PointerTranslatorTest, FirstFingerIsThePointerAndOthersKeepTheirOwnIds) {
    pointer.fingerDown(input, 501, {0.25f, 0.5f});
    pointer.fingerDown(input, 502, {0.5f, 0.75f});
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).id, 0);
    // Fractions scale by the window size without the half pixel a mouse click gets: 0.25 * 100 =
    // 25 and 200 - 0.5 * 200 = 100.
    EXPECT_EQ(input.touch(0).position, Vec2(25, 100));
    EXPECT_EQ(input.touch(1).id, 1);
    EXPECT_EQ(input.touch(1).position, Vec2(50, 50));
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Began);
    nextFrame();
    pointer.fingerMove(input, 502, {0.6f, 0.5f});
    // Finger 501 sent nothing in this frame, which leaves it down but at rest.
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Moved);
    // 0.6 has no exact float value, so the deltas are compared with a tolerance.
    EXPECT_NEAR(input.touch(1).deltaPosition.x, 10.0f, 1e-4f);
    EXPECT_NEAR(input.touch(1).deltaPosition.y, 50.0f, 1e-4f);
    // While a finger holds the first touch, the mouse cannot take it.
    pointer.mouseDown(input, {90, 10});
    EXPECT_EQ(input.touch(0).position, Vec2(25, 100));

    nextFrame();
    pointer.fingerUp(input, 501, {0.25f, 0.5f});
    EXPECT_TRUE(input.mouseButtonUp());
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    nextFrame();
    pointer.fingerDown(input, 503, {0.1f, 0.1f});
    EXPECT_TRUE(input.mouseButtonDown()) << "the next finger down becomes the first touch";
    // The new first touch is listed ahead of finger 502, which has been down for longer.
    EXPECT_EQ(input.touch(0).id, 0);
    EXPECT_EQ(input.touch(0).position, Vec2(10, 180));
    pointer.fingerUp(input, 502, {0.6f, 0.5f});
    // Finger 502 is still followed after the first touch was let go and taken again.
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Ended);
}

TEST_F(PointerTranslatorTest, FingersThatWereNeverDownAreIgnored) {
    pointer.fingerMove(input, 7, {0.5f, 0.5f});
    pointer.fingerUp(input, 7, {0.5f, 0.5f});
    // A release without a press must neither create a touch nor report the button as let go.
    pointer.mouseUp(input, {1, 1});
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.mouseButtonUp());
}

TEST_F(PointerTranslatorTest, ReleasingAllLiftsEveryTouchAndLetsTheNextPressIn) {
    pointer.fingerDown(input, 501, {0.25f, 0.5f});
    pointer.fingerDown(input, 502, {0.5f, 0.75f});
    nextFrame();
    pointer.releaseAll(input);
    EXPECT_TRUE(input.mouseButtonUp());
    // Lifted touches stay listed as Ended for the rest of the frame, so that game code can see
    // them end; the next beginFrame drops them.
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Ended);
    nextFrame();
    EXPECT_EQ(input.touchCount(), 0);
    pointer.fingerMove(input, 502, {0.9f, 0.9f});  // its release was lost with the focus
    EXPECT_EQ(input.touchCount(), 0);
    pointer.mouseDown(input, {10, 10});
    EXPECT_TRUE(input.mouseButtonDown()) << "the mouse may take the first touch again";
    EXPECT_EQ(input.touchCount(), 1);
}

}  // namespace

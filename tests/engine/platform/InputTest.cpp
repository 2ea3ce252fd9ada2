/*
 * Sends endless, huge, NaN and ordinary drags through one Input and checks the distance kept for
 * each, with a single warning for the whole run.
 */
#include "engine/platform/Input.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/services/Log.h"

namespace {

using engine::Input;
using engine::Vec2;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(InputTest, DragsBeyondTheScreenAreCutToItWithOneWarning) {
    const struct {
        const char* name;
        Vec2 delta;
        Vec2 kept;
    } cases[] = {
        {"endless to the right", {kInf, 0}, {1920, 0}},
        {"huge down and a little left", {-3, -1e30f}, {-3, -1920}},
        {"not a number", {kNaN, kNaN}, {0, 0}},
        {"a real drag", {40, -30}, {40, -30}},
        {"across the whole screen", {-1920, 1080}, {-1920, 1080}},
    };
    engine::LogRecorder log;
    Input input;
    // Both axes are cut at the longer side, 1920: the endless drag to the right keeps 1920
    // although the screen is 1080 wide.
    input.setScreenSize(1080, 1920);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        input.beginFrame();
        input.pressPointer({540, 960});
        input.movePointer(c.delta);
        ASSERT_EQ(input.touchCount(), 1);
        EXPECT_EQ(input.touch(0).deltaPosition, c.kept);
        EXPECT_EQ(input.mousePosition(), Vec2(540, 960) + c.kept);
        input.releasePointer();
        input.setPointerPosition({540, 960});
    }
    // More than one drag is cut, so a warning for each would show up here as extra lines.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "cut to the screen"));
}

}  // namespace

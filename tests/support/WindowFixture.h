#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/ScenePainter.h"
#include "engine/render/XvfbDisplay.h"
#include "engine/render/gl/GlRenderer.h"

namespace testing_support {

// A virtual display and one window of Width x Height pixels, opened once for the cases of a
// suite, and a fresh renderer with its scene painter for each case. A suite whose display cannot
// start fails its cases with the display's reason.
template <int Width, int Height>
class WindowFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = Width;
    static constexpr int kHeight = Height;

    static void SetUpTestSuite() {
        display = std::make_unique<engine::testing::XvfbDisplay>();
        window = std::make_unique<engine::SdlWindow>();
        if (display->available()) window->open("Orbkart test", Width, Height);
    }
    static void TearDownTestSuite() {
        window.reset();
        display.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(display->available()) << display->error();
        ASSERT_TRUE(window->isOpen());
        renderer = std::make_unique<engine::GlRenderer>();
        ASSERT_TRUE(renderer->ready());
    }

    static inline std::unique_ptr<engine::testing::XvfbDisplay> display;
    static inline std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    engine::ScenePainter scene;
};

}  // namespace testing_support

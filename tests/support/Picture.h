#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace testing_support {

using Rgb = std::array<int, 3>;

// A decoded screenshot, addressed like the screen: pixels from the bottom-left corner.
class Picture {
public:
    explicit Picture(const std::string& path);
    int width() const { return width_; }
    int height() const { return height_; }
    // Points off the picture (or a picture that failed to load) read as black.
    Rgb at(engine::Vec2 point) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> pixels_;
};

// Each channel within `tolerance` of the expected one.
::testing::AssertionResult near(const Rgb& actual, const Rgb& expected, int tolerance);

}  // namespace testing_support

/*
 * Decodes an image file once into a buffer of RGB bytes, then looks up single pixels by screen
 * position and compares their colours within a tolerance.
 */
#include "support/Picture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <cstdlib>

namespace testing_support {

Picture::Picture(const std::string& path) {
    int channels = 0;
    // The last argument makes stb return three channels whatever the file holds, so the buffer is
    // always width * height * 3 bytes; `channels` only receives the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &width_, &height_, &channels, 3);
    if (data) pixels_.assign(data, data + width_ * height_ * 3);
    stbi_image_free(data);
}

Rgb Picture::at(engine::Vec2 point) const {
    const int x = static_cast<int>(point.x);
    const int y = static_cast<int>(point.y);
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0};
    // stb stores the top row first while y counts up from the bottom: at height 100, y = 0 reads
    // row 99.
    const int row = height_ - 1 - y;
    const unsigned char* p = &pixels_[static_cast<std::size_t>((row * width_ + x) * 3)];
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult near(const Rgb& actual, const Rgb& expected, int tolerance) {
    for (std::size_t c = 0; c < 3; ++c) {
        // The bound is inclusive: with tolerance 5, a difference of 5 passes and 6 fails.
        if (std::abs(actual[c] - expected[c]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                   << "), expected (" << expected[0] << ", " << expected[1] << ", " << expected[2]
                   << ") within " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support

#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// An RGBA8 picture kept on the CPU, rows bottom-up (row 0 is v = 0); the renderer uploads it again
// whenever `version` changes.
struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint32_t version = 0;
};

// A textured, tinted rectangle in screen pixels (origin bottom-left). texture < 0 means plain
// colour; otherwise it indexes DrawList::textures. The rectangle is turned by `angle` radians
// (counter-clockwise) about `pivot`: a tilted world label turns all its glyphs about one point.
struct ScreenQuad {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 uvMin{0.0f};
    Vec2 uvMax{1.0f};
    Color color{1.0f};
    int texture = -1;
    float angle = 0.0f;
    Vec2 pivot{0.0f};

    // The corner at (min or max in x, min or max in y), turned.
    Vec2 corner(bool right, bool top) const {
        const Vec2 p(right ? max.x : min.x, top ? max.y : min.y);
        if (angle == 0.0f) return p;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const Vec2 d = p - pivot;
        return pivot + Vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    }
};

// What the interface draws over the 3D scene this frame, in order (later quads on top). Built on
// the CPU so it can be inspected without a GPU.
struct DrawList {
    std::vector<ScreenQuad> quads;
    std::vector<const TextureImage*> textures;
    void clear() { quads.clear(); }
};

}  // namespace engine

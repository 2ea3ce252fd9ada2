#pragma once

#include "engine/core/Math.h"

namespace engine {

class MeshRenderer;

// One placed copy of a primitive as the GPU draws it: placement, the matrix that carries its
// normals into the world, its colour, and the pattern drawn over it with its tiling (x, y) and
// offset (z, w).
struct MeshInstance {
    Mat4 model{1.0f};
    glm::mat3 normalMatrix{1.0f};
    Color color{1.0f};
    Vec4 texturePlacement{1.0f, 1.0f, 0.0f, 0.0f};
    float pattern = 0;  // a MeshTexture value, or kSoftSpot
    // Alternate cells of the pattern take this colour; with alpha 0 they are the colour darkened.
    Color patternColor{0.0f};

    // Not an authored pattern: opaque at the centre of a unit plane, fading to clear at its rim.
    static constexpr float kSoftSpot = 100.0f;

    static MeshInstance make(const Mat4& model, const Color& color);
    static MeshInstance make(const Mat4& model, const MeshRenderer& renderer);
    // An odd number of negative scales turns the mesh inside out, so its triangles' winding flips.
    static bool mirrors(const Mat4& model);
};

}  // namespace engine

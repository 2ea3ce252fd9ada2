#pragma once

#include "engine/core/Math.h"

namespace engine {

// One placed copy of a primitive as the GPU draws it: placement, the matrix that carries its
// normals into the world, and its colour.
struct MeshInstance {
    Mat4 model{1.0f};
    glm::mat3 normalMatrix{1.0f};
    Color color{1.0f};

    static MeshInstance make(const Mat4& model, const Color& color);
    // An odd number of negative scales turns the mesh inside out, so its triangles' winding flips.
    static bool mirrors(const Mat4& model);
};

}  // namespace engine

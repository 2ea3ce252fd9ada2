#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// The triangles of one unit primitive, three vertices per triangle, with the sizes MeshRenderer
// documents. Each triangle's winding (b - a) x (c - a) points along its outward normal, which in
// the left-handed world means clockwise when seen from outside.
struct PrimitiveMesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;

    static PrimitiveMesh build(Primitive primitive);
};

}  // namespace engine

#pragma once

#include <array>

#include "engine/core/Math.h"

namespace engine {

class FieldVisitor;

// A pattern drawn over the flat colour, in texture coordinates: the unit primitive's x and z
// mapped to u and v from 0 to 1, then scaled by the tiling and shifted by the offset. `Stripes`
// are bands across v, `Checker` squares in both directions; each darkens every other cell.
enum class MeshTexture { None, Stripes, Checker };
inline constexpr std::array<const char*, 3> kMeshTextureNames{"None", "Stripes", "Checker"};

// What a renderer takes from a swapped-in material.
struct Material {
    Color color{1.0f};
    MeshTexture texture = MeshTexture::None;
    void reflect(FieldVisitor& v);
};

}  // namespace engine

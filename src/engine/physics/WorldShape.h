#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

// A contact volume placed in the world: an oriented box or a sphere, for exact overlap tests.
struct WorldShape {
    enum class Kind { Box, Sphere };

    static WorldShape box(const Vec3& center, const Quat& rotation, const Vec3& halfSize);
    static WorldShape sphere(const Vec3& center, float radius);

    Bounds bounds() const { return {center - reach, center + reach}; }
    // Touching counts as overlapping.
    bool overlaps(const WorldShape& other) const;

    Kind kind = Kind::Sphere;
    Vec3 center{0.0f};
    std::array<Vec3, 3> axes{Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};  // box: unit axes
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // box: the turn its axes were worked out for
    Vec3 halfSize{0.0f};                    // box
    float radius = 0.0f;                    // sphere
    Vec3 reach{0.0f};                       // half the size of its bounds along each world axis
};

}  // namespace engine

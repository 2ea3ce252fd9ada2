#pragma once

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box in world units; touching boxes count as overlapping.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    bool operator==(const Bounds&) const = default;
    bool overlaps(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    bool isFinite() const {
        return std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(min.z) &&
               std::isfinite(max.x) && std::isfinite(max.y) && std::isfinite(max.z);
    }
};

}  // namespace engine

#pragma once

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle: screen pixels for layout (origin bottom-left), texture coordinates
// for atlas cells.
struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // Half-open, so two widgets that share an edge never both claim a point on it.
    bool contains(Vec2 point) const {
        return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
    }
};

}  // namespace engine

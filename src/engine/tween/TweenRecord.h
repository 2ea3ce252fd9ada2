#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/tween/ShakePath.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenFunctions.h"

namespace engine {

// The part of a tween that steps seldom touch: its ids, its callbacks and what only some kinds
// need.
struct TweenRecord {
    std::uint32_t generation = 1;  // bumped on retirement, so old handles go inert
    std::uint64_t startOrder = 0;  // tweens that end in one step complete in this order
    int intId = 0;
    std::string stringId;
    bool relative = false;

    TweenCallback onUpdate;
    TweenCallback onComplete;
    FloatGetter getFloat;
    IntSetter setInt;
    ColorGetter getColor;
    ColorSetter setColor;
    int intFrom = 0;
    int intTo = 0;
    float jumpPower = 0.0f;
    int jumps = 1;
    ShakePath shake;

    // Drops the callbacks and captures; keeps the generation and the id's capacity.
    void clear() {
        const std::uint32_t keptGeneration = generation;
        std::string keptId = std::move(stringId);
        keptId.clear();
        *this = TweenRecord{};
        generation = keptGeneration;
        stringId = std::move(keptId);
    }
};

}  // namespace engine

/*
 * Turns a seed into a starting state and raw draws into ranged integers; an empty range uses up no
 * draw.
 */
#include "engine/core/Random.h"

namespace engine {

void Random::reseed(std::uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    next();
    state_ += seed;
    // Multiplies the added seed through the state; otherwise neighbouring seeds would open with
    // nearly equal draws.
    next();
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    // For a span of 6 the limit is 4294967292, so the top four values are redrawn.
    std::uint64_t draw;
    do {
        draw = next();
    } while (draw >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

}  // namespace engine

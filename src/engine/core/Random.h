#pragma once

#include <cstdint>

namespace engine {

// The one seeded generator for every game draw (PCG32), so a seed replays a run exactly.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // Whole number in [min, max); min when the range is empty.
    int range(int min, int max);
    // Float in [min, max], both ends included.
    float range(float min, float max);
    // Float in [0, 1].
    float value();
    std::uint32_t next();

private:
    std::uint64_t seed_ = 0;
    std::uint64_t state_ = 0;
};

}  // namespace engine

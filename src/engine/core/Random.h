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
    // Float in [min, max], both ends included. Inline, as the next two: a particle burst draws
    // three for each particle.
    float range(float min, float max) { return min + (max - min) * value(); }
    // Float in [0, 1].
    float value() { return static_cast<float>(next()) / 4294967295.0f; }
    std::uint32_t next() {
        const std::uint64_t old = state_;
        state_ = old * kMultiplier + kIncrement;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

private:
    static constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;

    std::uint64_t seed_ = 0;
    std::uint64_t state_ = 0;
};

}  // namespace engine

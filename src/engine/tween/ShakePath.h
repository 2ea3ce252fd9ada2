#pragma once

#include "engine/core/Math.h"

namespace engine {

class Random;

// The zig-zag a shake follows: `vibrato` peaks, each reversing the previous direction and tilted
// from it by up to `randomness` degrees, scaled per axis by the strength and, with fade-out,
// shrinking toward the end. It starts and ends on a zero offset. Peaks are drawn as the shake
// reaches them, so a path needs no storage beyond the two peaks it is between.
class ShakePath {
public:
    void configure(const Vec3& strength, int vibrato, float randomness, bool fadeOut);
    // Back to the rest position, with a fresh first direction.
    void restart(Random& random);
    // The offset at fraction t of the shake; t only moves forward between restarts.
    Vec3 offsetAt(float t, Random& random);

private:
    int segmentCount() const { return vibrato_ + 1; }
    void moveToNextSegment(Random& random);
    Vec3 drawPeak(int peak, Random& random);
    float amplitudeOf(int peak) const;
    Vec3 randomDirection(Random& random) const;
    Vec3 tilt(const Vec3& direction, Random& random) const;

    Vec3 strength_{0.0f};
    int vibrato_ = 1;
    float randomness_ = 0.0f;
    bool fadeOut_ = true;

    int segment_ = 0;
    Vec3 direction_{1.0f, 0.0f, 0.0f};
    Vec3 segmentFrom_{0.0f};
    Vec3 segmentTo_{0.0f};
};

}  // namespace engine

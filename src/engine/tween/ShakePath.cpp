/*
 * Walks a shake along straight segments from rest, through random peaks and back to rest.
 * configure stores the shape, restart draws the first peak, and offsetAt moves on as t grows,
 * drawing each later peak from the previous direction. Segments are not walked backward, so a new
 * pass needs restart first.
 */
#include "engine/tween/ShakePath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace engine {

namespace {

constexpr float kTinyLength = 1e-4f;

Vec3 randomUnitCube(Random& random) {
    return {random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)};
}

}  // namespace

void ShakePath::configure(const Vec3& strength, int vibrato, float randomness, bool fadeOut) {
    strength_ = strength;
    vibrato_ = std::max(vibrato, 1);
    randomness_ = std::clamp(randomness, 0.0f, 180.0f);
    fadeOut_ = fadeOut;
}

void ShakePath::restart(Random& random) {
    segment_ = 0;
    direction_ = randomDirection(random);
    segmentFrom_ = Vec3(0.0f);
    segmentTo_ = strength_ * direction_ * amplitudeOf(1);
}

Vec3 ShakePath::offsetAt(float t, Random& random) {
    if (!(t < 1.0f)) return Vec3(0.0f);
    // With vibrato 3 there are 4 segments: t = 0.6 gives along = 2.4, so segment 2 is wanted and
    // local is 0.4.
    const float along = std::max(t, 0.0f) * segmentCount();
    const int wanted = std::min(static_cast<int>(along), segmentCount() - 1);
    while (segment_ < wanted) moveToNextSegment(random);
    const float local = std::clamp(along - static_cast<float>(segment_), 0.0f, 1.0f);
    return glm::mix(segmentFrom_, segmentTo_, local);
}

void ShakePath::moveToNextSegment(Random& random) {
    ++segment_;
    segmentFrom_ = segmentTo_;
    const int nextPeak = segment_ + 1;
    // The segment after the last peak leads back to zero: with 4 segments, peaks 1 to 3 are drawn
    // and the fourth end is rest.
    segmentTo_ = nextPeak < segmentCount() ? drawPeak(nextPeak, random) : Vec3(0.0f);
}

Vec3 ShakePath::drawPeak(int peak, Random& random) {
    direction_ = tilt(-direction_, random);
    return strength_ * direction_ * amplitudeOf(peak);
}

float ShakePath::amplitudeOf(int peak) const {
    if (!fadeOut_) return 1.0f;
    // With 4 segments, peaks 1, 2 and 3 get 0.75, 0.5 and 0.25 of the strength.
    return 1.0f - static_cast<float>(peak) / static_cast<float>(segmentCount());
}

// Only the axes that shake at all get a share of the first direction, so a one-axis shake
// starts at full strength.
Vec3 ShakePath::randomDirection(Random& random) const {
    const Vec3 shaking(strength_.x != 0.0f, strength_.y != 0.0f, strength_.z != 0.0f);
    const Vec3 masked = randomUnitCube(random) * shaking;
    const float length = glm::length(masked);
    // A draw too short to normalise is replaced by an even share of the shaking axes, or by zero
    // when none shakes.
    if (length >= kTinyLength) return masked / length;
    const float axes = glm::length(shaking);
    return axes > 0.0f ? shaking / axes : Vec3(0.0f);
}

Vec3 ShakePath::tilt(const Vec3& direction, Random& random) const {
    const float angle = glm::radians(random.range(0.0f, randomness_));
    const Vec3 axis = glm::cross(direction, randomUnitCube(random));
    const float axisLength = glm::length(axis);
    // A random vector almost parallel to the direction gives no usable axis, so this peak goes
    // untilted.
    if (axisLength < kTinyLength) return direction;
    // Rotation about an axis perpendicular to the direction keeps it a unit vector.
    const Vec3 side = glm::cross(axis / axisLength, direction);
    return direction * std::cos(angle) + side * std::sin(angle);
}

}  // namespace engine

/*
 * Builds boxes and spheres with their extent along the world axes worked out once, and tests pairs
 * of them exactly. overlaps() picks a test by the two kinds. The box tests read dot products with
 * the axes as distances, so a box needs a unit quaternion for its rotation.
 */
#include "engine/physics/WorldShape.h"

#include <cmath>

namespace engine {

namespace {

bool spheresOverlap(const WorldShape& a, const WorldShape& b) {
    const Vec3 d = b.center - a.center;
    const float reach = a.radius + b.radius;
    // Compares squares to spare a root: radii 1 and 2 meet while the squared distance is at most
    // 9.
    return glm::dot(d, d) <= reach * reach;
}

// Distance from the sphere's centre to the box, measured along each box axis.
bool sphereTouchesBox(const WorldShape& sphere, const WorldShape& box) {
    const Vec3 d = sphere.center - box.center;
    float outside = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float excess = std::abs(glm::dot(d, box.axes[i])) - box.halfSize[i];
        // Only the part beyond a face counts, so a centre inside the box gives 0. With half sizes
        // of 1, a centre at (3, 2, 0) gives 4 + 1 = 5, which a radius of 2 misses and one of 2.5
        // reaches.
        if (excess > 0.0f) outside += excess * excess;
    }
    return outside <= sphere.radius * sphere.radius;
}

// Separating axes: the three face normals of each box and the nine cross products of their
// edges. Everything is expressed in a's frame.
bool boxesOverlap(const WorldShape& a, const WorldShape& b) {
    // Keeps near-parallel edges, whose cross product is almost zero, from giving false gaps.
    constexpr float kParallelSlack = 1e-6f;
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Column j is b's axis j seen in a's frame; row i is a's axis i seen in b's.
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + kParallelSlack;
        }
    }
    const Vec3 d = b.center - a.center;
    const Vec3 t(glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2]));
    const Vec3& ha = a.halfSize;
    const Vec3& hb = b.halfSize;

    // Face normals of a. With half sizes of 1 and b turned 45 degrees about another axis of a, the
    // reach is 1 + 0.707 + 0.707 = 2.414, so centres 2.5 apart along this axis leave a gap. One
    // gap is enough to prove the boxes apart.
    for (int i = 0; i < 3; ++i) {
        const float reach = ha[i] + hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (std::abs(t[i]) > reach) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float reach = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j] + hb[j];
        // Projects the offset, held in a's frame, onto b's axis j.
        const float distance = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(distance) > reach) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // Along the cross product of a's edge i and b's edge j, those two edges themselves
            // have no extent, which leaves two terms for each box. The axis is not normalised: its
            // length scales reach and distance alike.
            const float reach = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j] + hb[j1] * absR[i][j2] +
                                hb[j2] * absR[i][j1];
            const float distance = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(distance) > reach) return false;
        }
    }
    return true;
}

}  // namespace

WorldShape WorldShape::box(const Vec3& center, const Quat& rotation, const Vec3& halfSize) {
    WorldShape shape;
    shape.kind = Kind::Box;
    shape.center = center;
    shape.axes = {rotation * Vec3(1, 0, 0), rotation * Vec3(0, 1, 0), rotation * Vec3(0, 0, 1)};
    shape.rotation = rotation;
    shape.halfSize = halfSize;
    // Absolute values make the extents add up whichever way an axis points. Half sizes (2, 1, 1)
    // turned 90 degrees about z give a reach of (1, 2, 1).
    shape.reach = glm::abs(shape.axes[0]) * halfSize.x + glm::abs(shape.axes[1]) * halfSize.y +
                  glm::abs(shape.axes[2]) * halfSize.z;
    return shape;
}

WorldShape WorldShape::sphere(const Vec3& center, float radius) {
    WorldShape shape;
    shape.kind = Kind::Sphere;
    shape.center = center;
    shape.radius = radius;
    shape.reach = Vec3(radius);
    return shape;
}

bool WorldShape::overlaps(const WorldShape& other) const {
    if (kind == Kind::Sphere && other.kind == Kind::Sphere) return spheresOverlap(*this, other);
    if (kind == Kind::Box && other.kind == Kind::Box) return boxesOverlap(*this, other);
    return kind == Kind::Sphere ? sphereTouchesBox(*this, other) : sphereTouchesBox(other, *this);
}

}  // namespace engine

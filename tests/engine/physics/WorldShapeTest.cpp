/*
 * Checks overlap between spheres and boxes in world space, then the world bounds that colliders
 * derive from their object's transform. The overlap cases form a table run through one
 * parameterized test, which asks from both shapes because the answer must not depend on the order.
 * Several cases come in pairs placed just to either side of contact. The collider tests build
 * objects in an engine's world and read worldBounds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WorldShape.h"

namespace {

using engine::Quat;
using engine::quatFromEuler;
using engine::Vec3;
using engine::WorldShape;

const float kRoot2 = std::sqrt(2.0f);

// The size given to box is half the edge length, so an unturned cube reaches 1 from its centre and
// two of them touch at a distance of 2.
WorldShape cube(const Vec3& at, const Vec3& euler = Vec3(0.0f)) {
    return WorldShape::box(at, quatFromEuler(euler), Vec3(1.0f));
}

struct OverlapCase {
    const char* name;
    WorldShape a;
    WorldShape b;
    bool overlaps;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const OverlapCase& c, std::ostream* out) {
    *out << c.name;
}

class WorldShapeOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(WorldShapeOverlapTest, AgreesBothWays) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(c.a.overlaps(c.b), c.overlaps) << c.name;
    EXPECT_EQ(c.b.overlaps(c.a), c.overlaps) << c.name;
}

// The near misses in numbers: the corner of the plain cube lies 1.41 out along the diagonal, while
// the turned cube's face lies at 2.83 - 1 = 1.83 when placed at (2, 2) and at 2.26 - 1 = 1.26 when
// placed at (1.6, 1.6). A sphere at (1.3, 1.3) is 0.424 from the edge at (1, 1), between the radii
// 0.4 and 0.45.
INSTANTIATE_TEST_SUITE_P(
    Shapes, WorldShapeOverlapTest,
    ::testing::Values(
        OverlapCase{"spheres touching", WorldShape::sphere(Vec3(0.0f), 0.5f),
                    WorldShape::sphere(Vec3(1, 0, 0), 0.5f), true},
        OverlapCase{"spheres apart", WorldShape::sphere(Vec3(0.0f), 0.5f),
                    WorldShape::sphere(Vec3(0.6f, 0.6f, 0.6f), 0.5f), false},
        OverlapCase{"cubes face to face", cube(Vec3(0.0f)), cube(Vec3(2, 0, 0)), true},
        OverlapCase{"cubes apart", cube(Vec3(0.0f)), cube(Vec3(0, 0, 2.01f)), false},
        // The turned cube's bounds reach the other, but its face keeps off the corner.
        OverlapCase{"turned cube off a corner", cube(Vec3(0.0f)),
                    cube(Vec3(2, 2, 0), Vec3(0, 0, 45)), false},
        OverlapCase{"turned cube on a corner", cube(Vec3(0.0f)),
                    cube(Vec3(1.6f, 1.6f, 0), Vec3(0, 0, 45)), true},
        // Edge over crossed edge: only the cross product of the two edges separates them.
        OverlapCase{"crossed edges apart", cube(Vec3(0.0f), Vec3(45, 0, 0)),
                    cube(Vec3(0, 2 * kRoot2 + 0.05f, 0), Vec3(0, 0, 45)), false},
        OverlapCase{"crossed edges meeting", cube(Vec3(0.0f), Vec3(45, 0, 0)),
                    cube(Vec3(0, 2 * kRoot2 - 0.05f, 0), Vec3(0, 0, 45)), true},
        OverlapCase{"sphere off an edge", cube(Vec3(0.0f)),
                    WorldShape::sphere(Vec3(1.3f, 1.3f, 0), 0.4f), false},
        OverlapCase{"sphere on an edge", cube(Vec3(0.0f)),
                    WorldShape::sphere(Vec3(1.3f, 1.3f, 0), 0.45f), true},
        OverlapCase{"sphere inside a box", WorldShape::box(Vec3(0.0f), Quat(1, 0, 0, 0), Vec3(5)),
                    WorldShape::sphere(Vec3(1, 2, 3), 0.1f), true}));

class ColliderShapeTest : public ::testing::Test {
protected:
    engine::Engine engine{1};
};

TEST_F(ColliderShapeTest, BoxBoundsFollowRotationScaleAndCentre) {
    auto& object = engine.world().createObject("Crate");
    object.transform().setPosition(Vec3(10, 0, 0));
    object.transform().setEulerAngles(Vec3(0, 45, 0));
    object.transform().setLocalScale(Vec3(1, 3, 1));
    auto& box = object.addComponent<engine::BoxCollider>();
    box.size = Vec3(2.0f);
    box.center = Vec3(0, 1, 0);
    const engine::Bounds b = box.worldBounds();
    // Turned by 45 degrees, the 2 by 2 base reaches the root of 2 from its centre in x and z.
    EXPECT_NEAR(b.min.x, 10 - kRoot2, 1e-5f);
    EXPECT_NEAR(b.max.z, kRoot2, 1e-5f);
    // The scale of 3 applies to the centre and the half height alike: 3 - 3 = 0 at the bottom and
    // 3 + 3 = 6 at the top.
    EXPECT_NEAR(b.min.y, 0.0f, 1e-5f);
    EXPECT_NEAR(b.max.y, 6.0f, 1e-5f);
}

TEST_F(ColliderShapeTest, SphereRadiusTakesTheLargestScaleOfItsParents) {
    auto& parent = engine.world().createObject("Parent");
    parent.transform().setLocalScale(Vec3(1, -3, 2));
    auto& child = engine.world().createObject("Child", &parent.transform());
    auto& sphere = child.addComponent<engine::SphereCollider>();
    sphere.center = Vec3(0, 0, 1);
    const engine::Bounds b = sphere.worldBounds();
    // The radius is left at its default. The expected width of 3 is a diameter of 1 times the
    // largest scale by size, 3, whose minus sign must not count.
    EXPECT_NEAR(b.max.x - b.min.x, 3.0f, 1e-5f);
    EXPECT_NEAR((b.max.z + b.min.z) * 0.5f, 2.0f, 1e-5f);
}

}  // namespace

/*
 * Builds each primitive mesh and checks its geometry: its bounds, the agreement of winding and
 * normals, and for solids that the surface is closed and faces outward. A table gives the expected
 * box and volume of each shape, and the parameterized suites run over it. Solids also go through a
 * second suite, fed only with the rows that have a volume.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"

namespace {

using engine::Primitive;
using engine::PrimitiveMesh;
using engine::Vec3;

// The size each built mesh must have; a row without a volume is kept out of the closed-solid
// suite.
struct Shape {
    Primitive primitive;
    Vec3 min;
    Vec3 max;
    std::optional<float> volume;  // closed solids only
};

// GoogleTest finds this by argument type and prints the shape's name in failures instead of raw
// bytes.
void PrintTo(const Shape& shape, std::ostream* out) {
    *out << engine::kPrimitiveNames[static_cast<std::size_t>(shape.primitive)];
}

// Volumes follow from the unit size: the cylinder is pi * 0.5² * 1, the sphere 4/3 * pi * 0.5³ =
// pi / 6, and the ramp half a cube.
const Shape kShapes[] = {
    {Primitive::Box, Vec3(-0.5f), Vec3(0.5f), 1.0f},
    {Primitive::Cylinder, Vec3(-0.5f), Vec3(0.5f), glm::pi<float>() * 0.25f},
    {Primitive::Sphere, Vec3(-0.5f), Vec3(0.5f), glm::pi<float>() / 6.0f},
    {Primitive::Ramp, Vec3(-0.5f), Vec3(0.5f), 0.5f},
    {Primitive::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, std::nullopt},
};

class PrimitiveMeshTest : public ::testing::TestWithParam<Shape> {
protected:
    const PrimitiveMesh mesh = PrimitiveMesh::build(GetParam().primitive);

    // Positions are plain triples without an index list: corner 1 of triangle 2 is entry 7.
    Vec3 corner(std::size_t triangle, int i) const { return mesh.positions[3 * triangle + i]; }
    // Not normalized: the direction follows the winding and the length is twice the area, so a
    // degenerate triangle gives zero.
    Vec3 faceDirection(std::size_t triangle) const {
        return glm::cross(corner(triangle, 1) - corner(triangle, 0),
                          corner(triangle, 2) - corner(triangle, 0));
    }
    std::size_t triangles() const { return mesh.positions.size() / 3; }
};

TEST_P(PrimitiveMeshTest, SpansTheUnitSizes) {
    ASSERT_FALSE(mesh.positions.empty());
    ASSERT_EQ(mesh.positions.size() % 3, 0u);
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    // Start beyond any expected size, so the first vertex replaces both.
    Vec3 low(1e9f), high(-1e9f);
    for (const Vec3& p : mesh.positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(low[axis], GetParam().min[axis], 1e-5f) << "axis " << axis;
        EXPECT_NEAR(high[axis], GetParam().max[axis], 1e-5f) << "axis " << axis;
    }
}

// Back-face culling keeps a triangle only when its winding agrees with the way it faces.
TEST_P(PrimitiveMeshTest, WindingAgreesWithUnitNormals) {
    for (std::size_t t = 0; t < triangles(); ++t) {
        const Vec3 face = faceDirection(t);
        ASSERT_GT(glm::length(face), 1e-6f) << "degenerate triangle " << t;
        for (int i = 0; i < 3; ++i) {
            const Vec3 n = mesh.normals[3 * t + i];
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f) << "triangle " << t;
            // 0.5 is the cosine of 60 degrees. Smooth normals on round shapes may lean away from
            // the flat face, but not further than that.
            EXPECT_GT(glm::dot(glm::normalize(face), n), 0.5f) << "triangle " << t;
        }
    }
}

class ClosedPrimitiveMeshTest : public PrimitiveMeshTest {};

TEST_P(ClosedPrimitiveMeshTest, FacesOutwardAndEnclosesItsVolume) {
    // The mean of the vertices lies inside these convex solids, so outward means away from it.
    Vec3 inside(0.0f);
    for (const Vec3& p : mesh.positions) inside += p;
    inside /= static_cast<float>(mesh.positions.size());

    // The signed volume of a closed mesh is its true volume only if every face points outward
    // and no face is missing.
    float volume = 0.0f;
    for (std::size_t t = 0; t < triangles(); ++t) {
        const Vec3 centre = (corner(t, 0) + corner(t, 1) + corner(t, 2)) / 3.0f;
        EXPECT_GT(glm::dot(faceDirection(t), centre - inside), 0.0f) << "triangle " << t;
        // Signed volume of the tetrahedron from the origin to this triangle; parts outside the
        // solid cancel over a closed surface.
        volume += glm::dot(corner(t, 0), glm::cross(corner(t, 1), corner(t, 2))) / 6.0f;
    }
    // Flat facets cut inside a round surface, hence 5 percent of slack. Reading the optional is
    // valid only because closedShapes() filters the rows.
    EXPECT_NEAR(volume, *GetParam().volume, 0.05f * *GetParam().volume);
}

TEST(PrimitiveMeshPlaneTest, FacesUp) {
    const PrimitiveMesh plane = PrimitiveMesh::build(Primitive::Plane);
    for (const Vec3& n : plane.normals) EXPECT_EQ(n, Vec3(0, 1, 0));
}

std::string shapeName(const ::testing::TestParamInfo<Shape>& shape) {
    return engine::kPrimitiveNames[static_cast<std::size_t>(shape.param.primitive)];
}

std::vector<Shape> closedShapes() {
    std::vector<Shape> closed;
    for (const Shape& shape : kShapes) {
        if (shape.volume) closed.push_back(shape);
    }
    return closed;
}

INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveMeshTest, ::testing::ValuesIn(kShapes), shapeName);
INSTANTIATE_TEST_SUITE_P(Primitives, ClosedPrimitiveMeshTest, ::testing::ValuesIn(closedShapes()),
                         shapeName);

}  // namespace

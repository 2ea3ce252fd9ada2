/*
 * Checks the data built for drawing one mesh: whether its placement mirrors, how its normals are
 * turned, and what it takes over from a renderer. A table of scales and rotations runs through the
 * two parameterized tests, with the model matrix built from each row; separate tests cover a
 * flattened part and the renderer's pattern.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <ostream>

#include "engine/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/MeshInstance.h"
#include "engine/render/MeshRenderer.h"

namespace {

using engine::Mat4;
using engine::MeshInstance;
using engine::Vec3;

struct Placement {
    const char* name;
    Vec3 scale;
    Vec3 euler;
    bool mirrors;
};

void PrintTo(const Placement& placement, std::ostream* out) {
    *out << placement.name;
}

// A placement mirrors when an odd number of its scale factors is negative. TwiceMirrored has two,
// which together amount to a rotation.
const Placement kPlacements[] = {
    {"Uniform", Vec3(2.0f), {10, 20, 30}, false},
    {"Stretched", {4.0f, 0.5f, 1.0f}, {0, 45, 0}, false},
    {"MirroredInX", {-1.0f, 1.0f, 1.0f}, {0, 0, 0}, true},
    {"MirroredStretched", {3.0f, -0.5f, 2.0f}, {30, 0, 60}, true},
    {"TwiceMirrored", {-1.0f, -2.0f, 1.0f}, {0, 90, 0}, false},
};

class MeshInstanceTest : public ::testing::TestWithParam<Placement> {
protected:
    // Applied from right to left: scale, then rotation, then the move. GoogleTest sets the
    // parameter before it constructs the fixture, so GetParam works in this initializer.
    const Mat4 model = glm::translate(Mat4(1.0f), Vec3(5, -1, 2)) *
                       glm::mat4_cast(engine::quatFromEuler(GetParam().euler)) *
                       glm::scale(Mat4(1.0f), GetParam().scale);
};

TEST_P(MeshInstanceTest, TellsWhenThePlacementMirrors) {
    EXPECT_EQ(MeshInstance::mirrors(model), GetParam().mirrors);
}

// A normal must stay perpendicular to its surface and keep pointing out of it, however the part
// is stretched or mirrored.
TEST_P(MeshInstanceTest, NormalsStayPerpendicularAndOutward) {
    const MeshInstance instance = MeshInstance::make(model, engine::Color(1));
    // The upper 3 by 3 part leaves out the move, which must not affect directions.
    const glm::mat3 linear(model);
    // A slanted face of a unit box: its surface directions and the way out of it.
    const Vec3 normal = glm::normalize(Vec3(1, 1, 0));
    const Vec3 alongA(1, -1, 0), alongB(0, 0, 1);
    const Vec3 outwardPoint = normal * 0.5f;

    // The model matrix itself would not do. With the scale (4, 0.5, 1), the direction (1, 1, 0)
    // becomes (4, 0.5, 0) and the surface direction (4, -0.5, 0), whose dot product is 15.75.
    // Dividing by the scale gives (0.25, 2, 0) and a product of 0.
    const Vec3 n = instance.normalMatrix * normal;
    EXPECT_NEAR(glm::dot(n, linear * alongA), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(n, linear * alongB), 0.0f, 1e-4f);
    // A normal flipped by mirroring would still pass the two checks above.
    EXPECT_GT(glm::dot(n, linear * outwardPoint), 0.0f);
}

TEST(MeshInstanceFlatTest, AFlattenedPartGetsNoInfiniteNormals) {
    // A scale of 0 makes the determinant 0, so a plain inverse would divide by zero.
    const Mat4 flat = glm::scale(Mat4(1.0f), Vec3(1.0f, 0.0f, 1.0f));
    const MeshInstance instance = MeshInstance::make(flat, engine::Color(1));
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) EXPECT_TRUE(std::isfinite(instance.normalMatrix[c][r]));
    }
}

TEST(MeshInstancePatternTest, CarriesTheRenderersPatternTilingAndOffset) {
    engine::Engine engine{1};
    auto& renderer = engine.world().createObject("Belt").addComponent<engine::MeshRenderer>();
    renderer.color = {0.2f, 0.3f, 0.4f, 1.0f};
    renderer.texture = engine::MeshTexture::Checker;
    renderer.textureTiling = {-6.0f, 1.0f};
    renderer.textureOffset = {-0.25f, 0.0f};
    const MeshInstance instance = MeshInstance::make(Mat4(1.0f), renderer);
    EXPECT_EQ(instance.color, renderer.color);
    // Tiling goes into x and y, the offset into z and w.
    EXPECT_EQ(instance.texturePlacement, engine::Vec4(-6.0f, 1.0f, -0.25f, 0.0f));
    // The kind of texture travels as a float, 2 for Checker and 0 for None.
    EXPECT_EQ(instance.pattern, 2.0f);

    renderer.texture = engine::MeshTexture::None;
    EXPECT_EQ(MeshInstance::make(Mat4(1.0f), renderer).pattern, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Placements, MeshInstanceTest, ::testing::ValuesIn(kPlacements),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace

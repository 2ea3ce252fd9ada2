/*
 * Builds the triangle list of a unit primitive from formulas. The build functions work out corners
 * and outward normals and hand them to one MeshBuilder, where every face ends up in triangle(),
 * which fixes the winding. Shape code may therefore list corners in either direction, but its
 * normals must point outward, because they decide which side is the front.
 */
#include "engine/render/PrimitiveMesh.h"

#include <cmath>

namespace engine {

namespace {

constexpr int kRoundSegments = 24;  // around cylinders and spheres; a multiple of 4
constexpr int kSphereBands = 12;    // pole to pole; even, so there is an equator

class MeshBuilder {
public:
    // Emits the triangle wound so that it faces the way its normals point.
    void triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 na, Vec3 nb, Vec3 nc) {
        const Vec3 face = glm::cross(b - a, c - a);
        // Compared with a small bound rather than zero, because rounding can leave the sphere's
        // points at a pole very slightly apart.
        if (glm::dot(face, face) < 1e-12f) return;  // collapsed at a pole
        // A face vector pointing against the summed normals means the corners run the wrong way
        // round. Swapping two corners reverses it, and their normals must swap too or each would
        // light the wrong corner.
        if (glm::dot(face, na + nb + nc) < 0.0f) {
            std::swap(b, c);
            std::swap(nb, nc);
        }
        mesh_.positions.insert(mesh_.positions.end(), {a, b, c});
        mesh_.normals.insert(mesh_.normals.end(), {na, nb, nc});
    }
    void flatTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 normal) {
        triangle(a, b, c, normal, normal, normal);
    }
    // Corners in order around the quad.
    void flatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
        flatTriangle(a, b, c, normal);
        flatTriangle(a, c, d, normal);
    }
    // A unit square face centred at normal / 2.
    void boxFace(Vec3 normal) {
        // Half an edge, along an axis the normal does not use. For normal (0, 1, 0), u is (0, 0,
        // 0.5) and v is (0.5, 0, 0), so the corners lie at x and z of -0.5 or 0.5 with y = 0.5.
        const Vec3 u = std::abs(normal.y) > 0.5f ? Vec3(0, 0, 0.5f) : Vec3(0, 0.5f, 0);
        const Vec3 v = glm::cross(normal, u);
        const Vec3 centre = normal * 0.5f;
        flatQuad(centre - u - v, centre + u - v, centre + u + v, centre - u + v, normal);
    }
    PrimitiveMesh take() { return std::move(mesh_); }

private:
    PrimitiveMesh mesh_;
};

// A point on the circle of radius 0.5 around the y axis. Segment 6 of 24 is a quarter turn, at z =
// 0.5; segment 24 comes back to segment 0, which closes the last strip.
Vec3 onCircle(int segment, float y) {
    const float angle = 2.0f * glm::pi<float>() * static_cast<float>(segment) / kRoundSegments;
    return {0.5f * std::cos(angle), y, 0.5f * std::sin(angle)};
}

void buildBox(MeshBuilder& b) {
    for (const Vec3& n : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0), Vec3(0, -1, 0),
                          Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
        b.boxFace(n);
    }
}

void buildCylinder(MeshBuilder& b) {
    const Vec3 top(0, 0.5f, 0);
    const Vec3 bottom(0, -0.5f, 0);
    for (int i = 0; i < kRoundSegments; ++i) {
        const Vec3 t0 = onCircle(i, 0.5f), t1 = onCircle(i + 1, 0.5f);
        const Vec3 b0 = onCircle(i, -0.5f), b1 = onCircle(i + 1, -0.5f);
        // Radial normals, equal where neighbouring segments meet, shade the side as round; the
        // caps use their own flat normals, which keeps the rim sharp.
        const Vec3 n0 = glm::normalize(Vec3(t0.x, 0, t0.z));
        const Vec3 n1 = glm::normalize(Vec3(t1.x, 0, t1.z));
        b.triangle(b0, b1, t1, n0, n1, n1);
        b.triangle(b0, t1, t0, n0, n1, n0);
        b.flatTriangle(top, t0, t1, Vec3(0, 1, 0));
        b.flatTriangle(bottom, b0, b1, Vec3(0, -1, 0));
    }
}

void buildSphere(MeshBuilder& b) {
    auto point = [](int band, int segment) {
        // Runs from -90 degrees at band 0 through the equator at band 6 to 90 degrees at band 12.
        const float latitude = glm::pi<float>() * (static_cast<float>(band) / kSphereBands - 0.5f);
        const Vec3 ring = onCircle(segment, 0.0f) * 2.0f * std::cos(latitude);
        return Vec3(ring.x, std::sin(latitude), ring.z) * 0.5f;
    };
    for (int band = 0; band < kSphereBands; ++band) {
        for (int i = 0; i < kRoundSegments; ++i) {
            const Vec3 a = point(band, i), c = point(band + 1, i + 1);
            const Vec3 lowNext = point(band, i + 1), highHere = point(band + 1, i);
            // Points lie 0.5 from the centre, so doubling one gives its unit normal. In the first
            // and last bands one triangle of each pair collapses and is dropped.
            b.triangle(a, lowNext, c, 2.0f * a, 2.0f * lowNext, 2.0f * c);
            b.triangle(a, c, highHere, 2.0f * a, 2.0f * c, 2.0f * highHere);
        }
    }
}

void buildRamp(MeshBuilder& b) {
    const float h = 0.5f;
    const Vec3 frontLeft(-h, -h, -h), frontRight(h, -h, -h);
    const Vec3 backLeft(-h, -h, h), backRight(h, -h, h);
    const Vec3 topLeft(-h, h, h), topRight(h, h, h);
    b.flatQuad(frontLeft, frontRight, backRight, backLeft, Vec3(0, -1, 0));
    b.flatQuad(backLeft, backRight, topRight, topLeft, Vec3(0, 0, 1));
    // The slope climbs as much in y as it runs in z, so its normal leans equally up and towards
    // -z. It meets the base at the front edge, so there is no front face.
    b.flatQuad(frontLeft, frontRight, topRight, topLeft, glm::normalize(Vec3(0, 1, -1)));
    b.flatTriangle(frontLeft, backLeft, topLeft, Vec3(-1, 0, 0));
    b.flatTriangle(frontRight, backRight, topRight, Vec3(1, 0, 0));
}

void buildPlane(MeshBuilder& b) {
    const float h = 0.5f;
    b.flatQuad(Vec3(-h, 0, -h), Vec3(h, 0, -h), Vec3(h, 0, h), Vec3(-h, 0, h), Vec3(0, 1, 0));
}

}  // namespace

PrimitiveMesh PrimitiveMesh::build(Primitive primitive) {
    MeshBuilder builder;
    switch (primitive) {
        case Primitive::Box:
            buildBox(builder);
            break;
        case Primitive::Cylinder:
            buildCylinder(builder);
            break;
        case Primitive::Sphere:
            buildSphere(builder);
            break;
        case Primitive::Ramp:
            buildRamp(builder);
            break;
        case Primitive::Plane:
            buildPlane(builder);
            break;
    }
    return builder.take();
}

}  // namespace engine

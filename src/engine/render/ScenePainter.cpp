/*
 * Fills one draw list, either with the frame seen by the main camera or with a single model framed
 * for a picture. Both start by clearing the list, then turn components into instances with world
 * or root-relative matrices, sorting opaque meshes by primitive and mirroring. They return a
 * reference to the same list, so a result must be used before the next call overwrites it.
 */
#include "engine/render/ScenePainter.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ComponentRoster.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

// Spots lie this far above their ground, so that the surface under them never shows through.
constexpr float kShadowLift = 0.01f;

}  // namespace

const SceneDrawList& ScenePainter::paint(Vec2 screenSize) {
    list_.clear();
    const Camera* camera = Camera::main();
    list_.hasCamera = camera != nullptr;
    // paintModel() turns the sky off in this shared list, so it has to be turned on again here.
    list_.hasSky = true;
    if (!camera) {
        // Painting happens again and again, so the warning is given once per painter.
        if (!warnedNoCamera_) Log::warning("No camera in the scene: only the interface is drawn");
        warnedNoCamera_ = true;
        list_.background = Color(0.0f, 0.0f, 0.0f, 1.0f);
        return list_;
    }
    list_.background = camera->background;
    list_.skyTop = camera->skyTop;
    list_.fogStart = camera->fogStart;
    list_.fogEnd = camera->fogEnd;
    list_.cameraPosition = camera->transform().position();
    // A screen of no height gets a square aspect instead of a division by zero.
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    list_.viewProjection = camera->projectionMatrix(aspect) * camera->viewMatrix();
    addMeshes();
    addShadows();
    addParticles();
    return list_;
}

void ScenePainter::addMeshes() {
    for (const MeshRenderer* renderer : ComponentRoster<MeshRenderer>::all()) {
        if (!renderer->drawn()) continue;
        const Mat4& model = renderer->transform().localToWorld();
        // Two lists per primitive, the mirrored one second: a mirrored Sphere (value 2) goes to 2
        // * 2 + 1 = 5. Keeping them apart lets each list be drawn with one winding.
        const std::size_t index =
            2 * static_cast<std::size_t>(renderer->primitive) + MeshInstance::mirrors(model);
        list_.meshes[index].push_back(MeshInstance::make(model, *renderer));
    }
}

const SceneDrawList& ScenePainter::paintModel(const GameObject& root) {
    list_.clear();
    list_.hasCamera = true;
    // A clear backdrop: no sky and no fog behind a picture.
    list_.background = Color(0.0f);
    list_.hasSky = false;
    // Equal distances make hasFog() false.
    list_.fogStart = list_.fogEnd = 0.0f;
    // The inverse cancels the root's own placement, turning and scale, so a mesh on the root
    // itself gets the identity matrix. This needs a root matrix that can be inverted.
    addModelMeshes(root, glm::inverse(root.transform().localToWorld()));
    frameModel();
    return list_;
}

// Meshes in the root's own space, so the picture is the same wherever the model stands.
void ScenePainter::addModelMeshes(const GameObject& object, const Mat4& rootToWorldInverse) {
    // Tests the renderer's own switch rather than drawn(), so a model that is inactive in the
    // scene still gets its picture. Children are visited even when this object has no renderer to
    // show.
    if (const MeshRenderer* renderer = object.getComponent<MeshRenderer>();
        renderer && renderer->enabled) {
        const Mat4 model = rootToWorldInverse * object.transform().localToWorld();
        // Mirroring is judged on the relative matrix, the one the picture is drawn with, so a
        // mirrored root does not count.
        const std::size_t index =
            2 * static_cast<std::size_t>(renderer->primitive) + MeshInstance::mirrors(model);
        list_.meshes[index].push_back(MeshInstance::make(model, *renderer));
    }
    for (const Transform* child : object.transform().children())
        addModelMeshes(child->gameObject(), rootToWorldInverse);
}

// A narrow lens from ahead, to the right and above, far enough back that the bounding sphere of
// every mesh's unit box fills the square.
void ScenePainter::frameModel() {
    Vec3 low(std::numeric_limits<float>::max());
    Vec3 high(std::numeric_limits<float>::lowest());
    for (const auto& meshes : list_.meshes) {
        for (const MeshInstance& mesh : meshes) {
            for (int corner = 0; corner < 8; ++corner) {
                // The three low bits of the corner number choose the signs of x, y and z: corner 5
                // is (0.5, -0.5, 0.5).
                const Vec3 unit((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                (corner & 4) ? 0.5f : -0.5f);
                const Vec3 p(mesh.model * Vec4(unit, 1.0f));
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
        }
    }
    // With no meshes the bounds are still inverted, so they collapse to the origin; the smallest
    // radius below then keeps the eye off the centre.
    if (low.x > high.x) low = high = Vec3(0.0f);
    const Vec3 centre = 0.5f * (low + high);
    const float radius = std::max(0.5f * glm::length(high - low), 0.01f);
    constexpr float kFieldOfView = 30.0f;
    // Sine rather than tangent, because the view's edges must touch the sphere, not cut through it
    // at its centre. One unit box has radius 0.866, giving a distance of about 3.35; the near
    // plane at 0.33 and the far plane at 5.08 enclose the sphere.
    const float distance = radius / std::sin(glm::radians(kFieldOfView) * 0.5f);
    const Vec3 eye = centre + glm::normalize(Vec3(0.8f, 0.6f, 1.0f)) * distance;
    const Mat4 view = glm::lookAtLH(eye, centre, Vec3(0.0f, 1.0f, 0.0f));
    list_.viewProjection = glm::perspectiveLH_NO(glm::radians(kFieldOfView), 1.0f, distance * 0.1f,
                                                 distance + 2.0f * radius) *
                           view;
}

void ScenePainter::addShadows() {
    for (const BlobShadow* shadow : ComponentRoster<BlobShadow>::all()) {
        if (!shadow->drawn()) continue;
        const float opacity = shadow->opacity();
        const float diameter = shadow->diameter();
        if (opacity <= 0.0f || diameter <= 0.0f) continue;
        const Vec3 above = shadow->transform().position();
        const Vec3 spot(above.x, shadow->groundHeight + kShadowLift, above.z);
        // The unit plane is widened to the diameter in x and z. It has no thickness, so y keeps
        // scale 1; a zero there would leave the matrix without an inverse.
        const Mat4 model =
            glm::scale(glm::translate(Mat4(1.0f), spot), Vec3(diameter, 1.0f, diameter));
        MeshInstance instance = MeshInstance::make(model, Color(0.0f, 0.0f, 0.0f, opacity));
        instance.pattern = MeshInstance::kSoftSpot;
        list_.shadows.push_back(instance);
    }
}

void ScenePainter::addParticles() {
    for (const ParticleSystem* system : ComponentRoster<ParticleSystem>::all()) {
        // Systems on the interface hold positions in reference pixels, which mean nothing in the
        // world.
        if (!system->showsParticles() || system->onInterface()) continue;
        auto& list = list_.particles[static_cast<std::size_t>(system->shape)];
        for (std::size_t i = 0; i < system->particleCount(); ++i) {
            const ParticleSystem::Particle particle = system->particle(i);
            // A particle shrinking to the default end size of 0 has nothing left to draw at the
            // end of its life.
            if (particle.size <= 0.0f) continue;
            // Positions are already in world space, even for systems that follow their object.
            // Particles are scaled evenly and never turned, so each shape stays aligned with the
            // world axes.
            const Mat4 model =
                glm::scale(glm::translate(Mat4(1.0f), particle.position), Vec3(particle.size));
            list.push_back(MeshInstance::make(model, particle.color));
        }
    }
}

}  // namespace engine

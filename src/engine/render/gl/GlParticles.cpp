#include "engine/render/gl/GlParticles.h"

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/render/MeshInstance.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ui/Canvas.h"

namespace engine {

namespace {
constexpr std::size_t kExpectedSystems = 128;
}  // namespace

GlParticles::GlParticles(const std::array<std::unique_ptr<GlMesh>, kPrimitiveCount>& meshes) {
    for (std::size_t p = 0; p < kPrimitiveCount; ++p) {
        batches_[p] = std::make_unique<GlInstanceBatch>(*meshes[p], false);
    }
    systems_.reserve(kExpectedSystems);
}

void GlParticles::draw(const World& world) {
    collect(world);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Unsorted translucent particles must not hide one another.
    glDepthMask(GL_FALSE);
    for (auto& batch : batches_) batch->draw();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlParticles::collect(const World& world) {
    for (auto& batch : batches_) batch->clear();
    systems_.clear();
    world.findObjectsOfType(systems_);
    for (const ParticleSystem* system : systems_) {
        // Systems on the interface are painted with it, over the scene.
        if (system->gameObject().getComponentInParent<Canvas>()) continue;
        GlInstanceBatch& batch = *batches_[static_cast<std::size_t>(system->shape)];
        for (std::size_t i = 0; i < system->particleCount(); ++i) {
            const ParticleSystem::Particle particle = system->particle(i);
            if (particle.size <= 0.0f) continue;
            const Mat4 model =
                glm::scale(glm::translate(Mat4(1.0f), particle.position), Vec3(particle.size));
            batch.add(MeshInstance::make(model, particle.color));
        }
    }
}

}  // namespace engine

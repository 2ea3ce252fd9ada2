#include "engine/render/gl/GlParticles.h"

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshInstance.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ui/Canvas.h"
#include "engine/render/ui/ComponentRoster.h"

namespace engine {

GlParticles::GlParticles(const std::array<std::unique_ptr<GlMesh>, kPrimitiveCount>& meshes) {
    for (std::size_t p = 0; p < kPrimitiveCount; ++p) {
        batches_[p] = std::make_unique<GlInstanceBatch>(*meshes[p], false);
    }
}

void GlParticles::draw() {
    collect();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Unsorted translucent particles must not hide one another.
    glDepthMask(GL_FALSE);
    for (auto& batch : batches_) batch->draw();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlParticles::collect() {
    for (auto& batch : batches_) batch->clear();
    for (const ParticleSystem* system : ComponentRoster<ParticleSystem>::all()) {
        if (!system->showsParticles()) continue;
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

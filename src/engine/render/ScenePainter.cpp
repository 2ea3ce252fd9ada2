#include "engine/render/ScenePainter.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentRoster.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Log.h"

namespace engine {

const SceneDrawList& ScenePainter::paint(Vec2 screenSize) {
    list_.clear();
    const Camera* camera = Camera::main();
    list_.hasCamera = camera != nullptr;
    if (!camera) {
        if (!warnedNoCamera_) Log::warning("No camera in the scene: only the interface is drawn");
        warnedNoCamera_ = true;
        list_.background = Color(0.0f, 0.0f, 0.0f, 1.0f);
        return list_;
    }
    list_.background = camera->background;
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    list_.viewProjection = camera->projectionMatrix(aspect) * camera->viewMatrix();
    addMeshes();
    addParticles();
    return list_;
}

void ScenePainter::addMeshes() {
    for (const MeshRenderer* renderer : ComponentRoster<MeshRenderer>::all()) {
        if (!renderer->drawn()) continue;
        const Mat4& model = renderer->transform().localToWorld();
        const std::size_t index =
            2 * static_cast<std::size_t>(renderer->primitive) + MeshInstance::mirrors(model);
        list_.meshes[index].push_back(MeshInstance::make(model, *renderer));
    }
}

void ScenePainter::addParticles() {
    for (const ParticleSystem* system : ComponentRoster<ParticleSystem>::all()) {
        if (!system->showsParticles() || system->onInterface()) continue;
        auto& list = list_.particles[static_cast<std::size_t>(system->shape)];
        for (std::size_t i = 0; i < system->particleCount(); ++i) {
            const ParticleSystem::Particle particle = system->particle(i);
            if (particle.size <= 0.0f) continue;
            const Mat4 model =
                glm::scale(glm::translate(Mat4(1.0f), particle.position), Vec3(particle.size));
            list.push_back(MeshInstance::make(model, particle.color));
        }
    }
}

}  // namespace engine

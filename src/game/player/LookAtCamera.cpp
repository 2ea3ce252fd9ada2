#include "game/player/LookAtCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

namespace {

// The rotation that turns +z to `direction` with +y kept as upright as it can be.
engine::Quat lookRotation(const engine::Vec3& direction) {
    const engine::Vec3 forward = glm::normalize(direction);
    const engine::Vec3 worldUp(0.0f, 1.0f, 0.0f);
    // Looking straight up or down leaves no upright: lean the top toward +z instead.
    const bool vertical = glm::length(glm::cross(worldUp, forward)) < 1e-5f;
    return glm::quatLookAtLH(forward, vertical ? engine::Vec3(0.0f, 0.0f, 1.0f) : worldUp);
}

}  // namespace

engine::Camera* LookAtCamera::mainCamera() {
    const engine::Camera* kept = camera_.get();
    const bool stillMain =
        kept && kept->isActiveAndEnabled() && kept->gameObject().compareTag("MainCamera");
    if (!stillMain) camera_ = engine::Ref(engine::Camera::main());
    return camera_.get();
}

void LookAtCamera::LateUpdate() {
    const engine::Camera* viewer = mainCamera();
    if (!viewer) return;
    engine::Transform& self = transform();
    const engine::Vec3 toCamera = viewer->transform().position() - self.position();
    // Standing on the camera there is no direction to face; keep the last one.
    if (glm::length(toCamera) <= 1e-5f) return;
    self.setRotation(lookRotation(toCamera));
}

}  // namespace game

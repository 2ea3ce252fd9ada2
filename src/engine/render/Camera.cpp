/*
 * Picks the scene's main camera from the roster of attached ones and converts between world and
 * screen points. Both directions use the vertical field of view and the screen's aspect, so they
 * need a screen height above zero.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentRoster.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace engine {

Camera* Camera::main() {
    Camera* fallback = nullptr;
    for (Camera* c : ComponentRoster<Camera>::all()) {
        const GameObject& object = c->gameObject();
        if (object.isDestroyed() || object.isAsset() || !object.activeInHierarchy()) continue;
        if (!c->enabled()) continue;
        if (c->gameObject().compareTag("MainCamera")) return c;
        // Remembered only in case no tagged camera follows in the roster.
        if (!fallback) fallback = c;
    }
    return fallback;
}

void Camera::onAttach() {
    ComponentRoster<Camera>::add(*this);
}

void Camera::onDetach() {
    ComponentRoster<Camera>::remove(*this);
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // The object's scale is left out, so scaling it does not distort the view.
    const Mat4 placement = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(placement);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
    const Vec4 view = viewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = projectionMatrix(screenSize.x / screenSize.y) * view;
    // A point in the camera's own plane has no projection. Points behind it do get x and y, so
    // callers must check that z is positive.
    if (clip.w == 0.0f) return {0.0f, 0.0f, view.z};
    const Vec2 ndc = Vec2(clip) / clip.w;
    return {(ndc.x + 1.0f) * 0.5f * screenSize.x, (ndc.y + 1.0f) * 0.5f * screenSize.y, view.z};
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen, Vec2 screenSize) const {
    const float aspect = screenSize.x / screenSize.y;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const Vec2 ndc(screen.x / screenSize.x * 2.0f - 1.0f, screen.y / screenSize.y * 2.0f - 1.0f);
    // Half the view's height at a depth is tanHalf times that depth: at 60 degrees and depth 10
    // the top edge is about 5.77 up.
    const Vec3 view(ndc.x * tanHalf * aspect * screen.z, ndc.y * tanHalf * screen.z, screen.z);
    // transformPoint applies the object's scale, which the view matrix ignores; dividing first
    // cancels it, so no scale component may be zero.
    return transform().transformPoint(view / transform().lossyScale());
}

void Camera::reflect(FieldVisitor& v) {
    v.field("fieldOfView", fieldOfView);
    v.field("nearClip", nearClip);
    v.field("farClip", farClip);
    v.field("background", background);
    v.field("skyTop", skyTop);
    v.field("fogStart", fogStart);
    v.field("fogEnd", fogEnd);
}

}  // namespace engine

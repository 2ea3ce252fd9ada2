#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

// A perspective camera looking along its object's forward (+z). Screen points are in pixels from
// the bottom-left corner, with z the depth in world units in front of the camera.
class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // The sky: `background` at the horizon, fading to `skyTop` straight up. Geometry fades into
    // the horizon colour from `fogStart` to `fogEnd` world units away (no fog unless end > start).
    Color background{0.53f, 0.78f, 0.95f, 1.0f};
    Color skyTop{0.53f, 0.78f, 0.95f, 1.0f};
    float fogStart = 0.0f;
    float fogEnd = 0.0f;

    // The first enabled camera on an active object tagged "MainCamera", else the first camera.
    static Camera* main();

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    Vec3 worldToScreenPoint(const Vec3& world, Vec2 screenSize) const;
    Vec3 screenToWorldPoint(const Vec3& screen, Vec2 screenSize) const;

    void reflect(FieldVisitor& v) override;

protected:
    void onAttach() override;
    void onDetach() override;
};

}  // namespace engine

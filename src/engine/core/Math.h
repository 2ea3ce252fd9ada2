#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
// RGBA, each channel in [0, 1].
using Color = glm::vec4;

// Euler angles in degrees, applied roll (z), then pitch (x), then yaw (y).
Quat quatFromEuler(const Vec3& degrees);
// The inverse of quatFromEuler, each angle in [0, 360).
Vec3 eulerFromQuat(const Quat& q);

float clamp01(float v);
float lerp(float a, float b, float t);
// Wraps an angle into [0, 360).
float wrapDegrees(float degrees);

}  // namespace engine

#include "engine/render/gl/GlSky.h"

#include "engine/render/gl/GlApi.h"

namespace engine {

namespace {

// The part of the frame above the horizon, as a fan of corners, each with its view ray.
constexpr const char* kVertexShader = R"(
uniform vec2 uCorners[5];
uniform vec3 uRays[5];
out vec3 vRay;
void main() {
    vRay = uRays[gl_VertexID];
    gl_Position = vec4(uCorners[gl_VertexID], 1.0, 1.0);
}
)";

// The sky reaches its top colour this high above the horizon (the sine of the view's elevation).
constexpr const char* kFragmentShader = R"(
in vec3 vRay;
uniform vec3 uHorizon;
uniform vec3 uTop;
out vec4 fragColor;
const float kTopElevation = 0.6;
void main() {
    float height = clamp(vRay.y * inversesqrt(dot(vRay, vRay)) / kTopElevation, 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uTop, sqrt(height)), 1.0);
}
)";

// From the near plane to the far one through a point of the frame. Through a perspective view it
// changes linearly across the frame, so rays given at the corners of a shape are exact inside it.
Vec3 viewRay(const Mat4& inverseViewProjection, Vec2 ndc) {
    const Vec4 nearPoint = inverseViewProjection * Vec4(ndc, -1.0f, 1.0f);
    const Vec4 farPoint = inverseViewProjection * Vec4(ndc, 1.0f, 1.0f);
    return Vec3(farPoint) / farPoint.w - Vec3(nearPoint) / nearPoint.w;
}

}  // namespace

GlSky::GlSky() : program_("sky", kVertexShader, kFragmentShader) {
    glGenVertexArrays(1, &vertexArray_);
    cornersUniform_ = program_.uniform("uCorners");
    raysUniform_ = program_.uniform("uRays");
    horizonUniform_ = program_.uniform("uHorizon");
    topUniform_ = program_.uniform("uTop");
}

GlSky::~GlSky() {
    glDeleteVertexArrays(1, &vertexArray_);
}

int GlSky::draw(const Mat4& viewProjection, const Color& horizon, const Color& top) {
    // The frame is cleared to the horizon colour: a flat sky, or the part below the horizon, needs
    // no pass of its own.
    if (!ready() || Vec3(horizon) == Vec3(top)) return 0;
    const Mat4 inverse = glm::inverse(viewProjection);
    const int count = placeAboveHorizon(inverse);
    if (count < 3) return 0;
    program_.use();
    glUniform2fv(cornersUniform_, count, &corners_[0].x);
    glUniform3fv(raysUniform_, count, &rays_[0].x);
    glUniform3f(horizonUniform_, horizon.x, horizon.y, horizon.z);
    glUniform3f(topUniform_, top.x, top.y, top.z);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLE_FAN, 0, count);
    glDepthMask(GL_TRUE);
    return 1;
}

int GlSky::placeAboveHorizon(const Mat4& inverseViewProjection) {
    // The frame's corners cut by the line where the view is level (the height of the ray changes
    // linearly across the frame, so the cut lies where it crosses zero): at most five corners.
    constexpr std::array<Vec2, 4> frame{
        {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}};
    int count = 0;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const Vec2 from = frame[i];
        const Vec2 to = frame[(i + 1) % frame.size()];
        const float fromHeight = viewRay(inverseViewProjection, from).y;
        const float toHeight = viewRay(inverseViewProjection, to).y;
        if (fromHeight > 0.0f) corners_[count++] = from;
        if ((fromHeight > 0.0f) != (toHeight > 0.0f)) {
            corners_[count++] = glm::mix(from, to, fromHeight / (fromHeight - toHeight));
        }
    }
    for (int i = 0; i < count; ++i) rays_[i] = viewRay(inverseViewProjection, corners_[i]);
    return count;
}

}  // namespace engine

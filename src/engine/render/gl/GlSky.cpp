#include "engine/render/gl/GlSky.h"

#include "engine/render/gl/GlApi.h"

namespace engine {

namespace {

// One triangle that covers the whole frame, made from the vertex number alone.
constexpr const char* kVertexShader = R"(
out vec2 vNdc;
void main() {
    vNdc = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// The sky reaches its top colour this high above the horizon (the sine of the view's elevation).
constexpr const char* kFragmentShader = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uHorizon;
uniform vec3 uTop;
out vec4 fragColor;
const float kTopElevation = 0.6;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 ray = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float height = clamp(ray.y / kTopElevation, 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uTop, sqrt(height)), 1.0);
}
)";

}  // namespace

GlSky::GlSky() : program_("sky", kVertexShader, kFragmentShader) {
    glGenVertexArrays(1, &vertexArray_);
    inverseViewProjectionUniform_ = program_.uniform("uInverseViewProjection");
    horizonUniform_ = program_.uniform("uHorizon");
    topUniform_ = program_.uniform("uTop");
}

GlSky::~GlSky() {
    glDeleteVertexArrays(1, &vertexArray_);
}

int GlSky::draw(const Mat4& viewProjection, const Color& horizon, const Color& top) {
    if (!ready()) return 0;
    const Mat4 inverse = glm::inverse(viewProjection);
    program_.use();
    glUniformMatrix4fv(inverseViewProjectionUniform_, 1, GL_FALSE, &inverse[0][0]);
    glUniform3f(horizonUniform_, horizon.x, horizon.y, horizon.z);
    glUniform3f(topUniform_, top.x, top.y, top.z);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    return 1;
}

}  // namespace engine

#include "engine/render/MeshInstance.h"

#include "engine/render/MeshRenderer.h"

namespace engine {

MeshInstance MeshInstance::make(const Mat4& model, const Color& color) {
    // The cofactor matrix is the inverse transpose up to a positive or negative factor, and needs
    // no division, so flattened (zero-scale) parts do not poison the shading with infinities.
    const Vec3 x(model[0]), y(model[1]), z(model[2]);
    const float side = mirrors(model) ? -1.0f : 1.0f;
    const glm::mat3 cofactor(glm::cross(y, z), glm::cross(z, x), glm::cross(x, y));
    return {model, cofactor * side, color, Vec4(1.0f, 1.0f, 0.0f, 0.0f), 0.0f, Color(0.0f)};
}

MeshInstance MeshInstance::make(const Mat4& model, const MeshRenderer& renderer) {
    MeshInstance instance = make(model, renderer.color);
    instance.texturePlacement = Vec4(renderer.textureTiling, renderer.textureOffset);
    instance.pattern = static_cast<float>(renderer.texture);
    instance.patternColor = renderer.patternColor;
    return instance;
}

bool MeshInstance::mirrors(const Mat4& model) {
    return glm::determinant(glm::mat3(model)) < 0.0f;
}

}  // namespace engine

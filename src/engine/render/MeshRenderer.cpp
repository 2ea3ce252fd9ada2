#include "engine/render/MeshRenderer.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

void MeshRenderer::setMaterial(const Material& material) {
    color = material.color;
    texture = material.texture;
}

void MeshRenderer::reflect(FieldVisitor& v) {
    v.enumField("primitive", primitive, kPrimitiveNames);
    v.field("color", color);
    v.enumField("texture", texture, kMeshTextureNames);
    v.field("textureTiling", textureTiling);
    v.field("textureOffset", textureOffset);
    v.field("enabled", enabled);
}

}  // namespace engine

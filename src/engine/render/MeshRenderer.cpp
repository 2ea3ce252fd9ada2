/*
 * Keeps each mesh renderer on its roster while attached; the roster is not filtered, so whoever
 * walks it must ask drawn() before drawing.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentRoster.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace engine {

bool MeshRenderer::drawn() const {
    const GameObject& object = gameObject();
    return enabled && !object.isDestroyed() && !object.isAsset() && object.activeInHierarchy();
}

void MeshRenderer::onAttach() {
    ComponentRoster<MeshRenderer>::add(*this);
}

void MeshRenderer::onDetach() {
    ComponentRoster<MeshRenderer>::remove(*this);
}

// Copies the values at the time of the call, so later changes to the material do not reach this
// renderer; tiling, offset and pattern colour stay as they were.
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
    v.field("patternColor", patternColor);
    v.field("enabled", enabled);
}

}  // namespace engine

/*
 * Passes a material's colour and pattern to a visitor, with the pattern names.
 */
#include "engine/render/Material.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

void Material::reflect(FieldVisitor& v) {
    v.field("color", color);
    v.enumField("texture", texture, kMeshTextureNames);
}

}  // namespace engine

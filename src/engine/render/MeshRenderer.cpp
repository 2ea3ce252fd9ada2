#include "engine/render/MeshRenderer.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

void MeshRenderer::reflect(FieldVisitor& v) {
    v.enumField("primitive", primitive, kPrimitiveNames);
    v.field("color", color);
    v.field("enabled", enabled);
}

}  // namespace engine

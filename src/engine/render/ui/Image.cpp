/*
 * Passes the picture's fields to a visitor, giving the fill method together with its table of
 * names.
 */
#include "engine/render/ui/Image.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

void Image::reflect(FieldVisitor& v) {
    v.field("color", color);
    v.field("sprite", sprite);
    v.field("fillAmount", fillAmount);
    v.enumField("fillMethod", fillMethod, kFillMethodNames);
    v.field("raycastTarget", raycastTarget);
}

}  // namespace engine

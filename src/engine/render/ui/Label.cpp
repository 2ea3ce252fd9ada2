/*
 * Exposes a label's properties to a field visitor and keeps the label in the component roster
 * between attach and detach, so code that walks the roster, such as the world-label painter, can
 * find labels without searching the scene.
 */
#include "engine/render/ui/Label.h"

#include "engine/core/ComponentRoster.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

void Label::reflect(FieldVisitor& v) {
    v.field("text", text);
    v.field("color", color);
    v.field("fontSize", fontSize);
    v.enumField("alignment", alignment, kTextAlignmentNames);
    v.field("bold", bold);
    v.field("richText", richText);
    v.field("shrinkToFit", shrinkToFit);
    v.field("outlineColor", outlineColor);
    v.field("outlineWidth", outlineWidth);
    v.field("minScreenSize", minScreenSize);
    v.field("inFront", inFront);
}

void Label::onAttach() {
    ComponentRoster<Label>::add(*this);
}

void Label::onDetach() {
    ComponentRoster<Label>::remove(*this);
}

}  // namespace engine

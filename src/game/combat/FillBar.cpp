/*
 * Turns a fill fraction into its own object's local x scale and x position, leaving y and z alone.
 */
#include "game/combat/FillBar.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

void FillBar::setFillAmount(float amount) {
    fill_ = engine::clamp01(amount);
    engine::Transform& t = transform();
    const engine::Vec3 scale = t.localScale();
    const engine::Vec3 position = t.localPosition();
    t.setLocalScale({width * fill_, scale.y, scale.z});
    // At width 2 and fill 0.25 the scale is 0.5 and the centre -0.75, so a unit box keeps its left
    // end at -1.
    t.setLocalPosition({(fill_ - 1.0f) * width * 0.5f, position.y, position.z});
}

void FillBar::reflect(engine::FieldVisitor& v) {
    v.field("width", width);
}

}  // namespace game

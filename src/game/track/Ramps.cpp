/*
 * Passes the ramp's jump type to the field visitor.
 */
#include "game/track/Ramps.h"

#include "engine/core/FieldVisitor.h"

namespace game {

void Ramps::reflect(engine::FieldVisitor& v) {
    v.field("RampType", RampType);
}

}  // namespace game

/*
 * Moves its object toward the target by a clamped share of the gap in each physics step, and stays
 * put without a target.
 */
#include "game/player/CameraFollow.h"

#include "engine/core/FieldVisitor.h"
#include "engine/services/Log.h"

namespace game {

void CameraFollow::Start() {
    if (!target)
        engine::Log::warning("CameraFollow on '" + gameObject().name() + "' has no target");
}

void CameraFollow::FixedUpdate() {
    if (!target) return;
    engine::Transform& self = transform();
    const engine::Vec3 from = self.position();
    // At 0.125 a gap of 8 shrinks to 7; the clamp prevents overshooting or moving away.
    self.setPosition(from +
                     (target->transform().position() - from) * engine::clamp01(smoothedSpeed));
}

void CameraFollow::reflect(engine::FieldVisitor& v) {
    v.field("target", target);
    v.field("smoothedSpeed", smoothedSpeed);
}

}  // namespace game

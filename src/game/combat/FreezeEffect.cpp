/*
 * Runs a timed tint: Freeze sets the timer and tints, Step counts down and repaints. Both need the
 * same parts, or a tint stays behind.
 */
#include "game/combat/FreezeEffect.h"

#include <algorithm>

#include "engine/services/Log.h"

namespace game {

void FreezeEffect::Freeze(Parts parts) {
    // A renewed freeze restarts at the full time instead of adding to what is left.
    IceDuration = kDuration;
    hasIceEffect = true;
    paint(parts, true);
}

bool FreezeEffect::Step(float frameTime, Parts parts) {
    if (!hasIceEffect) return false;
    if (IceDuration > 0) {
        IceDuration = std::clamp(IceDuration - frameTime, 0.0f, kDuration);
        // The step that reaches zero still returns false; the thaw comes on the next call.
        return false;
    }
    hasIceEffect = false;
    paint(parts, false);
    return true;
}

engine::Color FreezeEffect::Tint(const engine::Color& remembered) {
    return {0.0f, remembered.y, remembered.z, remembered.w};
}

void FreezeEffect::paint(Parts parts, bool tinted) {
    for (const Part& part : parts) {
        engine::MeshRenderer* renderer = part.renderer.get();
        if (!renderer) {
            engine::Log::warning("FreezeEffect: a frozen target names a part without a mesh");
            continue;
        }
        renderer->color = tinted ? Tint(part.remembered) : part.remembered;
    }
}

}  // namespace game

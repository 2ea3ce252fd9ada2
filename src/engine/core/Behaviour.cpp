/*
 * Stores a behaviour's enabled and paused flags and tells the world only when one really changes.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject& object = gameObject();
    // Until it has woken, while its object is inactive or once destroyed, only the flag changes
    // and the world is not told.
    if (!awoken_ || !object.activeInHierarchy() || isDestroyed()) return;
    if (enabled) {
        object.world().enable(*this);
    } else {
        object.world().disable(*this);
    }
}

void Behaviour::setUpdatesPaused(bool paused) {
    if (updatesPaused_ == paused) return;
    updatesPaused_ = paused;
    gameObject().world().updatesPausedChanged(*this);
}

}  // namespace engine

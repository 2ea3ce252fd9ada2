/*
 * Sets the target frame rate to 60 and passes delayed actions to the tween engine, tied to the
 * manager's object.
 */
#include "game/core/EX_TimeManager.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenEngine.h"

namespace game {

void EX_TimeManager::Awake() {
    engine::context::time().setTargetFrameRate(60);
}

void EX_TimeManager::After(float seconds, engine::TweenCallback action) {
    EX_TimeManager* anchor = Instance();
    // Without an instance the action is dropped, not run at once.
    if (!anchor) return;
    engine::context::tweens().delay(anchor->gameObject(), seconds, std::move(action));
}

}  // namespace game

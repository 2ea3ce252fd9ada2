#include "game/core/EX_TimeManager.h"

namespace game {

void EX_TimeManager::Awake() {
    engine::Engine::current().time().setTargetFrameRate(60);
}

void EX_TimeManager::After(float seconds, engine::TweenCallback action) {
    EX_TimeManager* anchor = Instance();
    if (!anchor) return;
    // The anchor rests at x = 0, so moving it there only measures time.
    engine::Engine::current()
        .tweens()
        .moveX(anchor->gameObject(), 0.0f, seconds)
        .onComplete(std::move(action));
}

}  // namespace game

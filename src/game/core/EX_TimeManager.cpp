#include "game/core/EX_TimeManager.h"

namespace game {

void EX_TimeManager::Awake() {
    engine::Engine::current().time().setTargetFrameRate(60);
}

void EX_TimeManager::After(float seconds, engine::TweenCallback action) {
    EX_TimeManager* anchor = Instance();
    if (!anchor) return;
    engine::Engine::current().tweens().delay(anchor->gameObject(), seconds, std::move(action));
}

}  // namespace game

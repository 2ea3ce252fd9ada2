#include "game/ui/StartHint.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

void StartHint::Update() {
    const engine::Input& input = engine::Engine::current().input();
    if (input.touchCount() == 0 || input.touch(0).deltaPosition == engine::Vec2(0.0f)) return;
    gameObject().setActive(false);
}

}  // namespace game

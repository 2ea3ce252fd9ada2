/*
 * Hides its own object in the first frame that the first touch moves; a still touch leaves it up.
 */
#include "game/ui/StartHint.h"

#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"

namespace game {

void StartHint::Update() {
    const engine::Input& input = engine::context::input();
    if (input.touchCount() == 0 || input.touch(0).deltaPosition == engine::Vec2(0.0f)) return;
    gameObject().setActive(false);
}

}  // namespace game

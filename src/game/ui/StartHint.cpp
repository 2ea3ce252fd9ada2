#include "game/ui/StartHint.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

void StartHint::Start() {
    engine::Engine::current()
        .tweens()
        .scale(gameObject(), 1.08f, 0.6f)
        .setEase(engine::Ease::InOutQuad)
        .setLoops(-1, engine::LoopType::Yoyo);
}

void StartHint::Update() {
    const engine::Input& input = engine::Engine::current().input();
    if (input.touchCount() == 0 || input.touch(0).deltaPosition == engine::Vec2(0.0f)) return;
    engine::Engine::current().tweens().kill(gameObject());
    gameObject().setActive(false);
}

}  // namespace game

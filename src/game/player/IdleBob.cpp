/*
 * Starts an endless up-and-down tween, then polls for the run's start to end it.
 */
#include "game/player/IdleBob.h"

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenEngine.h"
#include "game/core/EX_GameManager.h"

namespace game {

void IdleBob::Start() {
    // Taken before the tween moves the body, so settle has the true place to return to.
    restPosition_ = transform().localPosition();
    engine::context::tweens()
        .localMoveY(gameObject(), restPosition_.y + height, period)
        .setEase(engine::Ease::InOutQuad)
        .setLoops(-1, engine::LoopType::Yoyo);
}

void IdleBob::Update() {
    const EX_GameManager* game = EX_GameManager::Instance();
    if (game && game->GameStarted) settle();
}

void IdleBob::settle() {
    // The kill comes first, or the endless tween would move the body off its rest position again.
    engine::context::tweens().kill(gameObject());
    transform().setLocalPosition(restPosition_);
    setEnabled(false);
}

void IdleBob::reflect(engine::FieldVisitor& v) {
    v.field("height", height);
    v.field("period", period);
}

}  // namespace game

#include "game/ui/Pulse.h"

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenEngine.h"

namespace game {

void Pulse::OnEnable() {
    restScale_ = transform().localScale();
    engine::context::tweens()
        .scale(gameObject(), restScale_ * scale, period)
        .setEase(engine::Ease::InOutQuad)
        .setLoops(-1, engine::LoopType::Yoyo);
}

// A hidden widget needs no tween; it comes back at rest size and breathes anew when shown.
void Pulse::OnDisable() {
    engine::context::tweens().kill(gameObject());
    gameObject().transform().setLocalScale(restScale_);
}

void Pulse::reflect(engine::FieldVisitor& v) {
    v.field("scale", scale);
    v.field("period", period);
}

}  // namespace game

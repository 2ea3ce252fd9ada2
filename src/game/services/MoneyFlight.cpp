/*
 * Shows money flying to the counter: Launch projects the pickup's world position to the screen,
 * takes the next coin and tweens it to the target, and land hides the coin and pulses the target.
 * next_ carries the turn from one launch to the next.
 */
#include "game/services/MoneyFlight.h"

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ui/Canvas.h"
#include "engine/render/ui/UiRect.h"
#include "engine/tween/TweenEngine.h"
#include "game/core/HitPulse.h"

namespace game {

void MoneyFlight::Launch(const engine::Vec3& world) {
    const engine::Camera* camera = engine::Camera::main();
    const engine::Canvas* canvas = gameObject().getComponentInParent<engine::Canvas>();
    const engine::GameObject* target = Target.get();
    const engine::UiRect* goal = target ? target->getComponent<engine::UiRect>() : nullptr;
    if (!camera || !canvas || !goal) return;
    const engine::Input& input = engine::context::input();
    const engine::Vec3 start =
        camera->worldToScreenPoint(world, engine::Vec2(input.screenWidth(), input.screenHeight()));
    // Checked before nextCoin, so a launch that cannot be shown does not use up a coin's turn.
    if (start.z <= camera->nearClip) return;
    engine::GameObject* coin = nextCoin();
    if (!coin) return;

    // The coins sit at the canvas's bottom-left corner, so their place is screen pixels over the
    // canvas's scale.
    const float scale = canvas->pixelScale();
    engine::TweenEngine& tweens = engine::context::tweens();
    // The coin may still be in flight from an earlier launch, and that move would pull against the
    // new one.
    tweens.kill(*coin);
    coin->setActive(true);
    // At a scale of 2, screen pixel (600, 300) becomes the local position (300, 150).
    coin->transform().setLocalPosition(engine::Vec3(engine::Vec2(start) / scale, 0.0f));
    engine::Ref<MoneyFlight> self(this);
    engine::Ref<engine::GameObject> flying(coin);
    tweens.localMove(*coin, engine::Vec3(goal->screenPivot() / scale, 0.0f), FlightTime)
        .setEase(engine::Ease::InQuad)
        .onComplete([self, flying] {
            if (self && flying) self->land(*flying);
        });
}

engine::GameObject* MoneyFlight::nextCoin() {
    // Tries each slot once, skipping empty ones. An empty list never enters the loop, so the
    // remainder is not taken by zero.
    for (std::size_t tried = 0; tried < Coins.size(); ++tried) {
        engine::GameObject* coin = Coins[next_].get();
        next_ = (next_ + 1) % Coins.size();
        if (coin) return coin;
    }
    return nullptr;
}

void MoneyFlight::land(engine::GameObject& coin) {
    coin.setActive(false);
    engine::GameObject* target = Target.get();
    if (!target) return;
    hitPulse(*target, 0.2f, 0.08f);
}

void MoneyFlight::reflect(engine::FieldVisitor& v) {
    v.field("Coins", Coins);
    v.field("Target", Target);
    v.field("FlightTime", FlightTime);
}

}  // namespace game

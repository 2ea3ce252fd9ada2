/*
 * Shows the variants whose flags are set and hands one of them to an endless tween, so no work is
 * done here per frame.
 */
#include "game/track/ObstacleRL.h"

#include <utility>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/services/Log.h"
#include "engine/tween/TweenEngine.h"

namespace game {

void ObstacleRL::Start() {
    // Wall wins over Spike when both are set, and the saw is taken when neither is.
    SelectedObstacle = Wall ? WallObs : Spike ? SpikeObs : SawObs;
    showVariants();
    if (engine::GameObject* moving = SelectedObstacle.get()) {
        startSliding(*moving);
    } else {
        engine::Log::warning("ObstacleRL '" + gameObject().name() + "' has no variant to move");
    }
}

void ObstacleRL::showVariants() {
    const std::pair<engine::Ref<engine::GameObject>*, bool> variants[] = {
        {&WallObs, Wall}, {&SpikeObs, Spike}, {&SawObs, Saw}};
    for (const auto& [variant, shown] : variants) {
        if (engine::GameObject* object = variant->get()) object->setActive(shown);
    }
}

void ObstacleRL::startSliding(engine::GameObject& moving) {
    const bool fromRight = engine::context::random().range(0, 2) == 0;
    const float delay = engine::context::random().range(kMinStartDelay, kMaxStartDelay);
    // A piece starting at 3 crosses to -3 in four seconds, and the yoyo loop brings it back. The
    // random side and delay keep several obstacles from moving in step.
    const float fromX = fromRight ? kSideX : -kSideX;
    moving.transform().setLocalPosition({fromX, 0.0f, 0.0f});
    engine::context::tweens()
        .localMoveX(moving, -fromX, kCrossingSeconds)
        .setEase(engine::Ease::InOutQuad)
        .setDelay(delay)
        .setLoops(-1, engine::LoopType::Yoyo);
}

// SelectedObstacle is not listed, since Start works it out from the flags.
void ObstacleRL::reflect(engine::FieldVisitor& v) {
    v.field("Wall", Wall);
    v.field("Spike", Spike);
    v.field("Saw", Saw);
    v.field("WallObs", WallObs);
    v.field("SpikeObs", SpikeObs);
    v.field("SawObs", SawObs);
}

}  // namespace game

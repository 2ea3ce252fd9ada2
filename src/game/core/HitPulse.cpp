/*
 * Plays a scale pulse as a relative tween that goes out and back, after completing the earlier
 * tweens that could still hold the scale off its rest value.
 */
#include "game/core/HitPulse.h"

#include "engine/core/EngineContext.h"
#include "engine/tween/TweenEngine.h"

namespace game {

namespace {

engine::Tween swellAndSettle(engine::TweenEngine& tweens, engine::GameObject& target, float swell,
                             float seconds) {
    return tweens.scale(target, swell, seconds).setRelative().setLoops(2, engine::LoopType::Yoyo);
}

}  // namespace

engine::Tween hitPulse(engine::GameObject& target, float swell, float seconds) {
    engine::TweenEngine& tweens = engine::context::tweens();
    tweens.complete(target);
    return swellAndSettle(tweens, target, swell, seconds);
}

engine::Tween hitPulse(engine::GameObject& target, float swell, float seconds,
                       std::string_view id) {
    engine::TweenEngine& tweens = engine::context::tweens();
    tweens.complete(id);
    // The new pulse must carry the id, or the next call's complete(id) would not find it.
    return swellAndSettle(tweens, target, swell, seconds).setId(id);
}

}  // namespace game

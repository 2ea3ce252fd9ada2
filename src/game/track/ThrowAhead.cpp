/*
 * Starts two tweens of equal length on one piece, a jump and a spin, so that both end together.
 */
#include "game/track/ThrowAhead.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenEngine.h"

namespace game {

namespace {
constexpr float kThrowSeconds = 1.0f;
}  // namespace

void ThrowAhead(engine::GameObject& piece, float landingZ, float jumpPower) {
    engine::Random& random = engine::context::random();
    engine::TweenEngine& tweens = engine::context::tweens();
    const engine::Vec3 from = piece.transform().position();
    // The upper bound is left out of the draw: a piece at x = 3 lands at 1, 2, 3 or 4, at the
    // height it left from.
    const auto sideways = static_cast<float>(random.range(-2, 2));
    tweens.jump(piece, {from.x + sideways, from.y, landingZ}, jumpPower, 1, kThrowSeconds)
        .setEase(engine::Ease::OutQuad);
    const auto spinX = static_cast<float>(random.range(-180, 180));
    const auto spinY = static_cast<float>(random.range(-180, 180));
    const auto spinZ = static_cast<float>(random.range(-180, 180));
    tweens.localRotate(piece, {spinX, spinY, spinZ}, kThrowSeconds).setEase(engine::Ease::OutQuad);
}

}  // namespace game

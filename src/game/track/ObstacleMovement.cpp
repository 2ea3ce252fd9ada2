/*
 * Moves a track object in physics steps between points fixed at start-up. Each step applies the
 * idle sway first and the hit slide second, so where both set x the slide's value stands. Once
 * isHit is set the sway no longer writes z. Passing the end of the slide sets isDistanceComplete,
 * which stops the slide and, if stopAllMovementOnDistanceComplete is set, the sway too.
 */
#include "game/track/ObstacleMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

namespace {

// The engine's vector equality: squared length below this counts as the zero vector.
constexpr float kZeroVectorEpsilon = 1e-10f;

}  // namespace

float ObstacleMovement::Sway(float t, float T) {
    // Written as a negation so that a T that is not a number also gives 0.
    if (!(T > 0.0f)) return 0.0f;
    const float period = 2.0f * T;
    // Wraps t into one period. For T = 2 and t = 5 the period is 4 and r is 1, which gives (2 - 1)
    // / 2 = 0.5.
    const float r = std::clamp(t - period * std::floor(t / period), 0.0f, period);
    return std::clamp((T - std::abs(r - T)) / T, 0.0f, 1.0f);
}

void ObstacleMovement::Hit() {
    isHit = true;
}

void ObstacleMovement::Start() {
    // target and movementDir are offsets from where the object stands now, so it must be in place
    // before Start runs.
    startPosition = transform().position();
    startTarget = startPosition + target;
    hitTarget = startPosition + movementDir;
}

void ObstacleMovement::FixedUpdate() {
    if (isTaked) return;
    const float dt = engine::context::time().fixedDeltaTime();
    if (swaysIdle()) idleSway(dt);
    if (isHit && hasHitMovement) hitMovement(dt);
}

bool ObstacleMovement::swaysIdle() const {
    return glm::dot(target, target) >= kZeroVectorEpsilon && targetTime > 0 && hasIdleMovement;
}

void ObstacleMovement::idleSway(float dt) {
    if (isDistanceComplete && stopAllMovementOnDistanceComplete) return;
    // Only the sideways sway slows down in the cold.
    _idleTimerX += dt * rateFactor();
    _idleTimerZ += dt;
    engine::Vec3 at = transform().position();
    at.x = engine::lerp(startPosition.x, startTarget.x, Sway(_idleTimerX, targetTime));
    if (!isHit) at.z = engine::lerp(startPosition.z, startTarget.z, Sway(_idleTimerZ, targetTime));
    transform().setPosition(at);
}

void ObstacleMovement::hitMovement(float dt) {
    if (isDistanceComplete) return;
    const float dz = movementDir.z;
    const float endZ = startPosition.z + dz;
    const float z = transform().position().z;
    // Tested before the step is taken, so the object may stop slightly past endZ. With dz = 0
    // neither case holds, and the sideways swing goes on without end.
    if ((dz > 0 && z > endZ) || (dz < 0 && z < endZ)) {
        isDistanceComplete = true;
        return;
    }
    const float f = rateFactor();
    if (dz != 0) {
        const float step = dt * movementSpeedZ * f * (dz > 0 ? 1.0f : -1.0f);
        transform().setPosition(transform().position() + transform().forward() * step);
    }
    if (movementDir.x != 0) {
        _hitTimerX += dt * f;
        engine::Vec3 at = transform().position();
        at.x = engine::lerp(startPosition.x, hitTarget.x, Sway(_hitTimerX, movementTimeX));
        transform().setPosition(at);
    }
}

void ObstacleMovement::reflect(engine::FieldVisitor& v) {
    v.field("hasIceEffect", hasIceEffect);
    v.field("hasIdleMovement", hasIdleMovement);
    v.field("target", target);
    v.field("targetTime", targetTime);
    v.field("hasHitMovement", hasHitMovement);
    v.field("movementTimeX", movementTimeX);
    v.field("movementSpeedZ", movementSpeedZ);
    v.field("movementDir", movementDir);
    v.field("stopAllMovementOnDistanceComplete", stopAllMovementOnDistanceComplete);
    v.field("isTaked", isTaked);
}

}  // namespace game

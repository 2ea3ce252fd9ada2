#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

// Makes a track object sway in place and, once a bullet hits it, slide away along its own forward
// direction while swinging sideways. Frozen objects move at a quarter of their rate.
class ObstacleMovement : public engine::Behaviour {
public:
    static constexpr float kIceFactor = 0.25f;

    bool hasIceEffect = false;
    bool isHit = false;
    bool hasIdleMovement = false;
    engine::Vec3 target{0.0f};
    float targetTime = 0;
    engine::Vec3 startTarget{0.0f};
    bool hasHitMovement = false;
    float movementTimeX = 0;
    float movementSpeedZ = 0;
    engine::Vec3 movementDir{0.0f};
    bool stopAllMovementOnDistanceComplete = false;
    bool isDistanceComplete = false;
    engine::Vec3 startPosition{0.0f};
    bool isTaked = false;
    engine::Vec3 hitTarget{0.0f};

    // A bullet hit: starts the hit movement (once).
    void Hit();

    // The triangle wave that rises from 0 at t = 0 to 1 at t = T and falls back to 0 at t = 2T;
    // 0 for a period that is not positive.
    static float Sway(float t, float T);

    void Start() override;
    void FixedUpdate() override;

    void reflect(engine::FieldVisitor& v) override;

private:
    float rateFactor() const { return hasIceEffect ? kIceFactor : 1.0f; }
    bool swaysIdle() const;
    void idleSway(float dt);
    void hitMovement(float dt);

    float _hitTimerX = 0;
    float _idleTimerX = 0;
    float _idleTimerZ = 0;
};

}  // namespace game

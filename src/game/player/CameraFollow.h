#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// A plain smoothed follower: every physics step it closes a fixed fraction of the gap to its
// target on all three axes.
class CameraFollow : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;
    float smoothedSpeed = 0.125f;

    void Start() override;
    void FixedUpdate() override;

    void reflect(engine::FieldVisitor& v) override;
};

}  // namespace game

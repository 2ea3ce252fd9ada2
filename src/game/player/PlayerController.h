#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The player's kart.
class PlayerController : public engine::Behaviour {
public:
    float CarSpeed = 10;
    float currentSpeed = 0;
    bool RotateWheels = false;

    void Update() override;
    void reflect(engine::FieldVisitor& v) override;
};

}  // namespace game

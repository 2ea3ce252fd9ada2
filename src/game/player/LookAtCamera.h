#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Keeps labels and bars readable: late in every frame the object's forward axis turns to the
// main camera.
class LookAtCamera : public engine::Behaviour {
public:
    void LateUpdate() override;
};

}  // namespace game

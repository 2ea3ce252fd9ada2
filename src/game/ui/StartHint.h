#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The "drag to steer" hint of the start screen: it goes with the player's first drag, for the rest
// of the run.
class StartHint : public engine::Behaviour {
public:
    void Update() override;
};

}  // namespace game

#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The "drag to steer" hint of the start screen: it breathes gently until the player first drags,
// then goes for the rest of the run.
class StartHint : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;
};

}  // namespace game

#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Makes the button on its object start the run.
class StartButton : public engine::Behaviour {
public:
    void Awake() override;
};

}  // namespace game

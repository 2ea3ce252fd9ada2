#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// On the interface's start control: a press starts the run.
class StartButton : public engine::Behaviour {
public:
    void Awake() override;
};

}  // namespace game

#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/ui/Button.h"

namespace game {

// On the interface's start control: a press starts the run, and so does a drag on the road (the
// drag the start screen's hint invites), as long as the control is on screen.
class StartButton : public engine::Behaviour {
public:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Button> button_;
};

}  // namespace game

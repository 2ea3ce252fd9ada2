#pragma once

#include "engine/core/Ref.h"
#include "engine/render/ui/Button.h"
#include "game/core/GameManager.h"

namespace game {

// The game state of the runner scene: it waits in Pause until its start control is pressed, then
// plays. It needs none of the kart game's managers.
class RunnerGameManager : public GameManager<RunnerGameManager> {
public:
    engine::Ref<engine::Button> StartControl;

    void Awake() override;
    void Start() override {}
    void StartGame();

    void reflect(engine::FieldVisitor& v) override;
};

}  // namespace game

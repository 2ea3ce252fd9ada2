#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/core/GameManager.h"

namespace game {

class PlayerController;

// The game's manager of the run: starting it, the reports around its end, and the flags and
// references the kart and the track read.
class EX_GameManager : public GameManager<EX_GameManager> {
public:
    int stageCount = 1;
    engine::Ref<PlayerController> player;
    engine::Ref<engine::GameObject> Banner;
    engine::Ref<engine::GameObject> Kart_Bar;
    engine::Signal KartEvolve;
    engine::Ref<engine::GameObject> StarPrefab;
    bool GameStarted = false;
    bool GameFinished = false;

    void Start() override;
    void StartGame();
    void Win() override;
    void Lose() override;
    void Perfect() override {}
    void NextStage();
    int CurrentStageIndex() const { return currentStageIndex; }

    void reflect(engine::FieldVisitor& v) override;

private:
    bool runOver() const { return state == STATE::Lose || state == STATE::Win; }
    static int reportedLevelNumber();

    int currentStageIndex = 0;
};

}  // namespace game

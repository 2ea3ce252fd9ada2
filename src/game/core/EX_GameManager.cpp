#include "game/core/EX_GameManager.h"

#include "engine/core/FieldVisitor.h"
#include "game/economy/CheatManager.h"
#include "game/economy/EX_CurrencyManager.h"
#include "game/economy/EX_IncrementalManager.h"
#include "game/player/EX_CameraManager.h"
#include "game/player/PlayerController.h"
#include "game/services/LevelAnalytics.h"

namespace game {

int EX_GameManager::reportedLevelNumber() {
    return EX_LevelManager::Instance()->currentLevelNumber + 1;
}

void EX_GameManager::Start() {
    LevelAnalytics::Started(reportedLevelNumber());
    GameManager::Start();
    if (Banner) Banner->setActive(false);
}

void EX_GameManager::StartGame() {
    SetState(STATE::Play);
    if (auto* cheats = CheatManager::Instance()) cheats->CloseCheatButtons();
    if (auto* upgrades = EX_IncrementalManager::Instance()) upgrades->CloseIncrementalButtons();
    if (auto* currency = EX_CurrencyManager::Instance()) currency->CloseCurrency();
    if (auto* camera = EX_CameraManager::Instance())
        camera->ChangeCamState(EX_CameraManager::CameraState::Run, 0.75f);
    GameStarted = true;
    PlayerController* kart = player.get();
    if (!kart) {
        engine::Log::error("EX_GameManager has no player kart; the run has nothing to drive");
        return;
    }
    kart->RotateWheels = true;
    engine::Ref<PlayerController> kartRef = player;
    engine::Engine::current().tweens().value(0.0f, kart->CarSpeed, 1.0f, [kartRef](float speed) {
        if (kartRef) kartRef->currentSpeed = speed;
    });
}

void EX_GameManager::Win() {
    if (runOver()) return;
    LevelAnalytics::Completed(reportedLevelNumber());
    GameManager::Win();
}

void EX_GameManager::Lose() {
    if (runOver()) return;
    LevelAnalytics::Failed(reportedLevelNumber());
    GameManager::Lose();
}

void EX_GameManager::NextStage() {
    if (currentStageIndex + 1 < stageCount) {
        currentStageIndex += 1;
        return;
    }
    Win();
}

void EX_GameManager::reflect(engine::FieldVisitor& v) {
    v.field("stageCount", stageCount);
    v.field("player", player);
    v.field("Banner", Banner);
    v.field("Kart_Bar", Kart_Bar);
    v.field("StarPrefab", StarPrefab);
}

}  // namespace game

#pragma once

#include "engine/render/ui/Image.h"
#include "engine/render/ui/Label.h"
#include "engine/render/ui/Slider.h"
#include "game/core/EX_GameManager.h"
#include "game/ui/EX_UIManager.h"
#include "support/GameFixture.h"

namespace uitest {

// The game scene of GameFixture with every panel, label and switch look of the interface manager
// wired to plain objects, all hidden as authored except the in-run HUD and the level label.
class InterfaceFixture : public testing_support::GameFixture {
protected:
    void loadInterface() {
        loadGame();
        ui = game::EX_UIManager::Instance();
        ui->revivePanel = &part("RevivePanel", false);
        ui->fillbar = &part("Fill", true).addComponent<engine::Image>();
        ui->playButton = &part("PlayButton", true);
        ui->levelTxts = {&part("LevelText", true).addComponent<engine::Label>()};
        ui->confetti = &part("Confetti", false);
        ui->levelCollectedMoneyText = &part("Amount", true).addComponent<engine::Label>();
        ui->Incrementals = &part("Incrementals", true);
        ui->Incrementals->transform().setLocalPosition({-1100, 0, 0});
        ui->nextLevelButton = &part("Next", false);
        ui->cntIncButton = &part("Continue", false);
        ui->reward = &part("Reward", false);
        ui->playUi = &part("PlayUi", true);
        ui->HapticButtonUIs = {&part("HapticOff", false), &part("HapticOn", true)};
        ui->SoundButtonUIs = {&part("SoundOff", false), &part("SoundOn", true)};
    }

    game::EX_GameManager& game() { return *game::EX_GameManager::Instance(); }
    engine::RecordingHaptics& haptics() {
        return static_cast<engine::RecordingHaptics&>(engine.haptics());
    }

    game::EX_UIManager* ui = nullptr;

private:
    engine::GameObject& part(const char* name, bool active) {
        engine::GameObject& object = engine.world().createObject(name, &ui->transform());
        object.setActive(active);
        return object;
    }
};

}  // namespace uitest

/*
 * Gives interface tests a loaded game scene whose interface manager refers to plain stand-alone
 * objects, so they can watch what it shows, hides or writes. A test calls loadInterface() before
 * anything else here, since that loads the scene and sets the manager pointer under which every
 * part is created.
 */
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
        // The order matters: the manager instance is fetched from the loaded scene, and part()
        // uses its transform as the parent.
        loadGame();
        ui = game::EX_UIManager::Instance();
        ui->revivePanel = engine::Ref(&part("RevivePanel", false));
        ui->fillbar = engine::Ref(&part("Fill", true).addComponent<engine::Image>());
        ui->playButton = engine::Ref(&part("PlayButton", true));
        ui->levelTxts = {engine::Ref(&part("LevelText", true).addComponent<engine::Label>())};
        ui->confetti = engine::Ref(&part("Confetti", false));
        ui->levelCollectedMoneyText =
            engine::Ref(&part("Amount", true).addComponent<engine::Label>());
        ui->Incrementals = engine::Ref(&part("Incrementals", true));
        // The row starts displaced to local x -1100, so a test can tell whether it has been moved.
        ui->Incrementals->transform().setLocalPosition({-1100, 0, 0});
        ui->nextLevelButton = engine::Ref(&part("Next", false));
        ui->cntIncButton = engine::Ref(&part("Continue", false));
        ui->reward = engine::Ref(&part("Reward", false));
        ui->playUi = engine::Ref(&part("PlayUi", true));
        // Index 0 is the off look and index 1 the on look; both switches start with on showing.
        ui->HapticButtonUIs = {engine::Ref(&part("HapticOff", false)),
                               engine::Ref(&part("HapticOn", true))};
        ui->SoundButtonUIs = {engine::Ref(&part("SoundOff", false)),
                              engine::Ref(&part("SoundOn", true))};
    }

    game::EX_GameManager& game() { return *game::EX_GameManager::Instance(); }
    engine::RecordingHaptics& haptics() {
        // The cast is unchecked and relies on the engine having been given the recording
        // implementation.
        return static_cast<engine::RecordingHaptics&>(engine.haptics());
    }

    // Null until loadInterface() has run.
    game::EX_UIManager* ui = nullptr;

private:
    engine::GameObject& part(const char* name, bool active) {
        engine::GameObject& object = engine.world().createObject(name, &ui->transform());
        object.setActive(active);
        return object;
    }
};

}  // namespace uitest

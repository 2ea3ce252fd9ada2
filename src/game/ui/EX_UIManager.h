/*
 * Binds the generic UIManager to one concrete class, whose four overridden button handlers pass
 * straight through to the base versions.
 */
#pragma once

#include "game/ui/UIManager.h"

namespace game {

// The game's interface manager.
class EX_UIManager : public UIManager<EX_UIManager> {
public:
    void NextLevelButton() override { UIManager::NextLevelButton(); }
    void ReviveButton() override { UIManager::ReviveButton(); }
    void ReplayButton() override { UIManager::ReplayButton(); }
    void PlayButton() override { UIManager::PlayButton(); }
};

}  // namespace game

#pragma once

#include "game/ui/UIManager.h"

namespace game {

// The game's interface manager.
class EX_UIManager : public UIManager<EX_UIManager> {
public:
    void NextLevelButton() override { UIManager::NextLevelButton(); }
    void ReplayButton() override { UIManager::ReplayButton(); }

    void reflect(engine::FieldVisitor& v) override;
};

}  // namespace game

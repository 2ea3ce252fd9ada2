#pragma once

#include "game/core/Singleton.h"

namespace game {

// The hidden developer panel.
class CheatManager : public Singleton<CheatManager> {
public:
    // Developer speed mode: the kart drives faster.
    bool speedMode = false;

    // Hides the panel's hidden buttons when a run starts; the panel itself comes later.
    void CloseCheatButtons() {}
    // Shows the panel (the c key of the interface opens it too).
    void OpenCheatPanel() {}
};

}  // namespace game

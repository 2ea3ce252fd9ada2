#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/ui/Label.h"

#include <vector>
#include "game/core/Singleton.h"

namespace game {

// The generic interface manager: result panels and the buttons that end a run.
template <class T>
class UIManager : public Singleton<T> {
public:
    engine::Ref<engine::GameObject> gameOverPanel;
    engine::Ref<engine::GameObject> levelCompletePanel;
    engine::Ref<engine::GameObject> confetti;
    engine::Ref<engine::GameObject> playUi;
    std::vector<engine::Ref<engine::Label>> levelTxts;

    // Every level label reads "RACE " and the 1-based level number.
    void SetLevelNumber();
    void ConfettiEnable() { show(confetti, true); }
    void ShowLevelCompletePanel(int value);
    void ShowGameOverPanel() {
        show(playUi, false);
        show(gameOverPanel, true);
    }
    virtual void NextLevelButton() { engine::Engine::current().requestSceneReload(); }
    virtual void ReplayButton();
    // While levels are designed: play the level before or after this one (never below the
    // first).
    void PreviousLevelButtonForLevelDesign();
    void NextLevelButtonForLevelDesign();

protected:
    static void show(const engine::Ref<engine::GameObject>& object, bool visible) {
        if (object) object->setActive(visible);
    }
};

}  // namespace game

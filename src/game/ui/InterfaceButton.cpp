/*
 * Connects a button to the interface manager: Awake adds a listener that carries the configured
 * action, and a press sends that action through Run to the matching handler. Run looks the manager
 * up at each press, so the listener holds no pointer to the manager or to this component.
 */
#include "game/ui/InterfaceButton.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/ui/Button.h"
#include "engine/services/Log.h"
#include "game/ui/EX_UIManager.h"

namespace game {

void InterfaceButton::Awake() {
    engine::Button* button = getComponent<engine::Button>();
    if (!button) {
        engine::Log::error("InterfaceButton on '" + gameObject().name() +
                           "' has no Button to listen to");
        return;
    }
    // The listener gets its own copy, so a change to the field after Awake does not reach it.
    const Actions chosen = action;
    button->addListener([chosen] { Run(chosen); });
}

void InterfaceButton::Run(Actions action) {
    EX_UIManager* ui = EX_UIManager::Instance();
    if (!ui) return;
    switch (action) {
        case Actions::Next:
            return ui->NextLevelButton();
        case Actions::Replay:
            return ui->ReplayButton();
        case Actions::Home:
            return ui->HomeButton();
        case Actions::Play:
            return ui->PlayButton();
        case Actions::Revive:
            return ui->ReviveButton();
        case Actions::Skip:
            return ui->SkipButton();
        case Actions::Haptic:
            return ui->HapticButton();
        case Actions::Sound:
            return ui->SoundButton();
        // Continue only opens the reward screen; the scene reload belongs to Next.
        case Actions::Continue:
            return ui->ShowReward();
        case Actions::PreviousLevel:
            return ui->PreviousLevelButtonForLevelDesign();
        case Actions::NextLevel:
            return ui->NextLevelButtonForLevelDesign();
    }
}

void InterfaceButton::reflect(engine::FieldVisitor& v) {
    v.enumField("action", action, kActionNames);
}

}  // namespace game

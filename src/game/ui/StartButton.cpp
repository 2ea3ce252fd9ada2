#include "game/ui/StartButton.h"

#include "engine/render/ui/Button.h"
#include "engine/services/Log.h"
#include "game/core/EX_GameManager.h"

namespace game {

void StartButton::Awake() {
    engine::Button* button = getComponent<engine::Button>();
    if (!button) {
        engine::Log::error("StartButton on '" + gameObject().name() +
                           "' has no Button to listen to");
        return;
    }
    engine::Ref<engine::GameObject> self(&gameObject());
    button->addListener([self] {
        if (self) self->setActive(false);
        if (EX_GameManager* manager = EX_GameManager::Instance()) manager->StartGame();
    });
}

}  // namespace game

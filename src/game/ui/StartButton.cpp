#include "game/ui/StartButton.h"

#include "engine/core/GameObject.h"
#include "engine/render/ui/Button.h"
#include "engine/services/Log.h"
#include "game/core/EX_GameManager.h"

namespace game {

void StartButton::Awake() {
    auto* button = getComponent<engine::Button>();
    if (!button) {
        engine::Log::error("StartButton on '" + gameObject().name() +
                           "' has no Button to listen to");
        return;
    }
    engine::Ref<engine::GameObject> self(&gameObject());
    button->addListener([self] {
        if (auto* game = EX_GameManager::Instance()) game->StartGame();
        // One tap starts the run; after that the screen belongs to the steering.
        if (self) self->setActive(false);
    });
}

}  // namespace game

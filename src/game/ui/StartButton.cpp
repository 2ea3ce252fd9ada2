/*
 * Starts the run from a press of the button or from a drag outside the interface. Update turns
 * such a drag into a press of the same button, so both ways run the one listener added in Awake,
 * which hides the control and then starts the game.
 */
#include "game/ui/StartButton.h"

#include "engine/core/EngineContext.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/render/ui/UiInput.h"
#include "engine/services/Log.h"
#include "game/core/EX_GameManager.h"

namespace game {

namespace {

// The first finger moved this frame, from a press that began on no control.
bool draggedOnTheRoad() {
    const engine::Input& input = engine::context::input();
    if (input.touchCount() == 0 || input.touch(0).deltaPosition == engine::Vec2(0.0f)) return false;
    const engine::UiInput* ui = engine::context::world().findObjectOfType<engine::UiInput>();
    // Without a UiInput in the world, a moving touch counts as a drag on the road.
    return !(ui && ui->pointerOverUi());
}

}  // namespace

void StartButton::Awake() {
    engine::Button* button = getComponent<engine::Button>();
    if (!button) {
        engine::Log::error("StartButton on '" + gameObject().name() +
                           "' has no Button to listen to");
        return;
    }
    button_ = engine::Ref(button);
    engine::Ref<engine::GameObject> self(&gameObject());
    button->addListener([self] {
        if (self) self->setActive(false);
        if (EX_GameManager* manager = EX_GameManager::Instance()) manager->StartGame();
    });
}

void StartButton::Update() {
    // Stays empty when Awake found no button, so drags are then ignored.
    engine::Button* button = button_.get();
    if (button && draggedOnTheRoad()) button->press();
}

}  // namespace game

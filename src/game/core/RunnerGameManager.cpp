/*
 * Puts the scene into play on the first press of the start control and hides that control.
 */
#include "game/core/RunnerGameManager.h"

#include "engine/core/FieldVisitor.h"

namespace game {

void RunnerGameManager::Awake() {
    engine::Button* control = StartControl.get();
    if (!control) {
        engine::Log::error("RunnerGameManager has no StartControl: the run can never start");
        return;
    }
    // The listener keeps a Ref and tests it, so a press that arrives without a live manager does
    // nothing.
    engine::Ref<RunnerGameManager> self(this);
    control->addListener([self] {
        if (self) self->StartGame();
    });
}

void RunnerGameManager::StartGame() {
    if (state == STATE::Play) return;
    SetState(STATE::Play);
    if (engine::Button* control = StartControl.get()) control->gameObject().setActive(false);
}

void RunnerGameManager::reflect(engine::FieldVisitor& v) {
    v.field("StartControl", StartControl);
}

}  // namespace game

#include "engine/render/ui/Button.h"

#include "engine/core/ComponentRoster.h"
#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Audio.h"

namespace engine {

void Button::addListener(Listener listener) {
    listeners_.push_back(std::move(listener));
}

bool Button::clickable() const {
    return interactable && !isDestroyed() && isActiveAndEnabled();
}

bool Button::press() {
    if (!clickable()) return false;
    context::audio().playTap();
    // A listener may destroy this button (destroys wait for the end of the frame, so it stays
    // valid here) or change the listener list: each one runs from a copy, and listeners added
    // during the click first run on the next one.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
        const Listener listener = listeners_[i];
        listener();
    }
    return true;
}

Button* Button::findByName(std::string_view name) {
    for (Button* button : ComponentRoster<Button>::all()) {
        if (button->isDestroyed() || !button->gameObject().activeInHierarchy()) continue;
        if (button->gameObject().name() == name) return button;
    }
    return nullptr;
}

void Button::reflect(FieldVisitor& v) {
    v.field("interactable", interactable);
}

void Button::onAttach() {
    ComponentRoster<Button>::add(*this);
}

void Button::onDetach() {
    ComponentRoster<Button>::remove(*this);
}

}  // namespace engine

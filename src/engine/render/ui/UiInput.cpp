/*
 * Remembers the clickable button under the pointer when a press starts and clicks it if the
 * release lands on the same one. Both moments use the same hit test over the on-screen widgets,
 * followed by a search up the parents for a button.
 */
#include "engine/render/ui/UiInput.h"

#include "engine/core/EngineContext.h"
#include "engine/platform/Input.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/Canvas.h"
#include "engine/render/ui/Image.h"

namespace engine {

namespace {
// A disabled button can still block presses through an enabled raycast image on the same object.
bool takesPresses(const GameObject& object) {
    if (const Button* button = object.getComponent<Button>(); button && button->enabled()) {
        return true;
    }
    const Image* image = object.getComponent<Image>();
    return image && image->enabled() && image->raycastTarget;
}
}  // namespace

void UiInput::Update() {
    const Input& input = context::input();
    if (input.mouseButtonDown()) {
        GameObject* target = targetAt(input.mousePosition());
        pressBeganOverUi_ = target != nullptr;
        pressed_ = Ref(clickableButtonOf(target));
    }
    if (input.mouseButtonUp()) {
        Button* button = pressed_.get();
        // Forgotten before press() runs, so code run by the click finds no press pending.
        pressed_.reset();
        if (button && buttonAt(input.mousePosition()) == button) button->press();
    }
}

bool UiInput::pointerOverUi() const {
    const Input& input = context::input();
    // This object's Update may not have seen a press that starts this frame yet.
    if (input.mouseButtonDown()) return targetAt(input.mousePosition()) != nullptr;
    return (input.mouseButton() || input.mouseButtonUp()) && pressBeganOverUi_;
}

GameObject* UiInput::targetAt(Vec2 screenPoint) {
    GameObject* topmost = nullptr;
    Canvas::forEachWidgetOnScreen([&](GameObject& object, const UiLayout& layout) {
        // Widgets come in draw order, so the last match, drawn over the earlier ones, wins.
        if (takesPresses(object) && layout.rect.contains(screenPoint)) topmost = &object;
    });
    return topmost;
}

Button* UiInput::buttonAt(Vec2 screenPoint) {
    return clickableButtonOf(targetAt(screenPoint));
}

Button* UiInput::clickableButtonOf(GameObject* target) {
    if (!target) return nullptr;
    Button* button = target->getComponentInParent<Button>();
    return button && button->clickable() ? button : nullptr;
}

}  // namespace engine

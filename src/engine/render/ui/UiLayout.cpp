/*
 * Finds a widget's screen rect and scale by climbing its parents to a root canvas or the top of
 * the hierarchy, then placing each object in its parent's layout on the way back down.
 */
#include "engine/render/ui/UiLayout.h"

#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/render/ui/Canvas.h"
#include "engine/render/ui/UiRect.h"

namespace engine {

UiLayout UiLayout::child(const GameObject& object) const {
    // Scales multiply down the hierarchy: a local scale of 2 under a parent at 1.5 gives 3 pixels
    // per reference pixel.
    const Vec2 childScale = scale * Vec2(object.transform().localScale());
    const UiRect* uiRect = object.getComponent<UiRect>();
    if (!uiRect) return {rect, childScale};
    return {uiRect->rectIn(*this, childScale), childScale};
}

UiLayout UiLayout::of(const GameObject& object) {
    if (const Canvas* canvas = object.getComponent<Canvas>(); canvas && canvas->isRoot()) {
        return canvas->layout();
    }
    const Transform* parent = object.transform().parent();
    const UiLayout above = parent ? of(parent->gameObject()) : screen();
    return above.child(object);
}

UiLayout UiLayout::screen() {
    const Input& input = context::input();
    return {{Vec2(0.0f), Vec2(input.screenWidth(), input.screenHeight())}, Vec2(1.0f)};
}

}  // namespace engine

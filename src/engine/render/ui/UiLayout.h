#pragma once

#include "engine/core/Math.h"
#include "engine/render/ui/Rect.h"

namespace engine {

class GameObject;

// Where a widget sits on the screen: its rect in real pixels, and how many real pixels one
// reference pixel spans inside it (the canvas fit times every local scale down to the widget).
struct UiLayout {
    Rect rect;
    Vec2 scale{1.0f};

    // The layout of a direct child: its UiRect placed in this layout, or this rect when it has
    // none (a plain grouping object, or an image or label that fills its parent).
    UiLayout child(const GameObject& object) const;

    // Resolved from the object's ancestors up to its canvas; outside any canvas the parent of
    // the topmost object is the whole screen at one pixel per reference pixel.
    static UiLayout of(const GameObject& object);
    static UiLayout screen();
};

}  // namespace engine

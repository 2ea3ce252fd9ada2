#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ui/Rect.h"
#include "engine/render/ui/UiLayout.h"

namespace engine {

// The layout of a widget inside its parent's rect (the canvas rect for top-level widgets). The
// object's local position x, y is the offset, in the parent's reference pixels, of the widget's
// pivot from its anchor point, so a tween of the local position moves the anchored position; the
// local scale scales the widget and its children about the pivot.
// A stretched widget spans the part of its parent between `anchor` (its lower-left corner) and
// `anchorMax` (its upper-right corner), so it follows the parent's size, and `size` is then what
// it has beyond that span ((0, 0) for exactly the span, negative for a margin).
class UiRect : public Component {
public:
    Vec2 anchor{0.5f};  // 0..1 of the parent rect
    Vec2 size{100.0f};  // reference pixels
    Vec2 pivot{0.5f};   // 0..1 of this rect
    bool stretch = false;
    Vec2 anchorMax{0.5f};  // 0..1 of the parent rect, used when stretched

    // In real pixels.
    Rect screenRect() const;
    Vec2 screenPivot() const;
    bool contains(Vec2 screenPoint) const { return screenRect().contains(screenPoint); }

    // Placement inside a parent's layout; `scale` is real pixels per reference pixel of this
    // widget (the parent's scale times this object's local scale).
    Vec2 pivotIn(const UiLayout& parent) const;
    Rect rectIn(const UiLayout& parent, Vec2 scale) const;

    void reflect(FieldVisitor& v) override;
};

}  // namespace engine

/*
 * Works out where a widget lies on screen, in real pixels, from its anchors, pivot, size and local
 * position. The pivot is found first inside the parent's layout, and the rect is then built around
 * it. The screen queries start from UiLayout, with the whole screen standing in for a missing
 * parent.
 */
#include "engine/render/ui/UiRect.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace engine {

Rect UiRect::screenRect() const {
    return UiLayout::of(gameObject()).rect;
}

Vec2 UiRect::screenPivot() const {
    const Transform* parent = transform().parent();
    return pivotIn(parent ? UiLayout::of(parent->gameObject()) : UiLayout::screen());
}

Vec2 UiRect::pivotIn(const UiLayout& parent) const {
    const Vec2 low = parent.rect.min + anchor * parent.rect.size();
    const Vec2 high = parent.rect.min + anchorMax * parent.rect.size();
    // With a parent from 0 to 200 and anchors 0.25 and 0.75, pivot 0.5 gives 100 when stretched,
    // else 50.
    const Vec2 anchorPoint = stretch ? low + pivot * (high - low) : low;
    return anchorPoint + Vec2(transform().localPosition()) * parent.scale;
}

Rect UiRect::rectIn(const UiLayout& parent, Vec2 scale) const {
    const Vec2 pivotPoint = pivotIn(parent);
    Vec2 extent = size * scale;
    if (stretch) extent += (anchorMax - anchor) * parent.rect.size();
    const Vec2 a = pivotPoint - pivot * extent;
    const Vec2 b = a + extent;
    // A negative scale mirrors the widget about its pivot; the rect itself stays well formed.
    return {glm::min(a, b), glm::max(a, b)};
}

void UiRect::reflect(FieldVisitor& v) {
    v.field("anchor", anchor);
    v.field("size", size);
    v.field("pivot", pivot);
    v.field("stretch", stretch);
    v.field("anchorMax", anchorMax);
}

}  // namespace engine

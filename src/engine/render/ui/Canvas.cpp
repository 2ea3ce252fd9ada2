/*
 * Derives a canvas's scale from the current screen size and hands it to the root layout that its
 * widgets descend from. Attaching and detaching keep the roster, which the on-screen walk
 * iterates, up to date.
 */
#include "engine/render/ui/Canvas.h"

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/platform/Input.h"
#include "engine/services/Log.h"

namespace engine {

float Canvas::pixelScale() const {
    const Input& input = context::input();
    // The smaller ratio wins: 1080 x 1920 on a 1080 x 2400 screen gives min(1, 1.25) = 1.
    const Vec2 reference = validResolution();
    return std::min(static_cast<float>(input.screenWidth()) / reference.x,
                    static_cast<float>(input.screenHeight()) / reference.y);
}

UiLayout Canvas::layout() const {
    UiLayout screen = UiLayout::screen();
    screen.scale = Vec2(pixelScale());
    return screen;
}

bool Canvas::isRoot() const {
    // The search starts at the parent so that this canvas cannot find itself.
    const Transform* parent = transform().parent();
    return !parent || !parent->gameObject().getComponentInParent<Canvas>();
}

Vec2 Canvas::validResolution() const {
    if (referenceResolution.x > 0.0f && referenceResolution.y > 0.0f) return referenceResolution;
    // The scale is asked for repeatedly, so the warning is given once per canvas.
    if (!warnedBadResolution_) {
        warnedBadResolution_ = true;
        Log::warning("Canvas '" + gameObject().name() +
                     "' has a reference resolution that is not positive; using 1080 x 1920");
    }
    return kDefaultResolution;
}

void Canvas::reflect(FieldVisitor& v) {
    v.field("referenceResolution", referenceResolution);
}

void Canvas::onAttach() {
    ComponentRoster<Canvas>::add(*this);
}

void Canvas::onDetach() {
    ComponentRoster<Canvas>::remove(*this);
}

}  // namespace engine

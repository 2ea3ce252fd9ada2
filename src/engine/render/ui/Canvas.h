#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRoster.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/ui/UiLayout.h"

namespace engine {

// The root of a screen-space interface: its descendants are widgets laid out in reference
// pixels. The whole screen is the canvas rect, and one reference pixel spans as many real pixels
// as lets the reference resolution fit inside the screen, so nothing authored falls off it while
// edge anchors still follow the screen's edges. A canvas inside another canvas is a plain widget.
class Canvas : public Component {
public:
    static inline const Vec2 kDefaultResolution{1080.0f, 1920.0f};  // portrait phone
    Vec2 referenceResolution = kDefaultResolution;

    // Real pixels per reference pixel.
    float pixelScale() const;
    UiLayout layout() const;
    // Not inside another canvas: painted and hit-tested on its own.
    bool isRoot() const;

    // Visits every active root canvas in the order they were made, and in each the canvas object
    // and its active descendants, parents before children (draw order), with their layouts:
    // visit(GameObject&, const UiLayout&).
    template <class Visit>
    static void forEachWidgetOnScreen(Visit&& visit) {
        for (const Canvas* canvas : ComponentRoster<Canvas>::all()) {
            if (canvas->isDestroyed() || !canvas->gameObject().activeInHierarchy()) continue;
            if (canvas->isRoot()) visitTree(canvas->gameObject(), canvas->layout(), visit);
        }
    }

    void reflect(FieldVisitor& v) override;

protected:
    void onAttach() override;
    void onDetach() override;

private:
    template <class Visit>
    static void visitTree(GameObject& object, const UiLayout& layout, Visit& visit) {
        visit(object, layout);
        for (const Transform* child : object.transform().children()) {
            GameObject& childObject = child->gameObject();
            if (childObject.isDestroyed() || !childObject.activeSelf()) continue;
            visitTree(childObject, layout.child(childObject), visit);
        }
    }
    Vec2 validResolution() const;

    mutable bool warnedBadResolution_ = false;
};

}  // namespace engine

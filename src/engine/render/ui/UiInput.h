#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Button;
class GameObject;

// Turns pointer presses into button clicks: a press that starts and ends on the same clickable
// button clicks it. What takes a press is the topmost target in draw order under the pointer (a
// button, or an image with raycastTarget); a target inside a button presses that button, and a
// target that belongs to no clickable button swallows the press. One in the scene serves every
// canvas.
class UiInput : public Behaviour {
public:
    void Update() override;

    // True while a press that began on the interface is held (and in the frame it ends), or,
    // with no press under way or one starting now, when the pointer is over a target: the kart
    // ignores such presses.
    bool pointerOverUi() const;

    // The topmost target under a screen point across the active canvases, or null.
    static GameObject* targetAt(Vec2 screenPoint);
    // The clickable button that a press at this point would click, or null.
    static Button* buttonAt(Vec2 screenPoint);

private:
    static Button* clickableButtonOf(GameObject* target);

    Ref<Button> pressed_;
    bool pressBeganOverUi_ = false;
};

}  // namespace engine

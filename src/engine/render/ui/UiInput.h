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

    // True when the press under way (starting, held, or ending this frame) began over a target,
    // wherever the pointer has moved since: the kart does not steer from such presses. False
    // with no press, so asking every frame costs nothing until the pointer goes down.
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

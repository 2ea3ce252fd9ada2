#pragma once

#include "engine/tween/Tween.h"

namespace engine {

class Camera;
class Image;
class Label;

// Tweens of rendering properties; each targets the component's object, so it dies with it and
// kill / complete by that object find it.
Tween tweenFieldOfView(Camera& camera, float to, float duration);
Tween tweenFill(Image& image, float to, float duration);
// Fades the label's alpha, keeping its colour.
Tween tweenFade(Label& label, float alpha, float duration);

}  // namespace engine

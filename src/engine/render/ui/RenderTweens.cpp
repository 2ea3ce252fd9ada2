#include "engine/render/ui/RenderTweens.h"

#include "engine/core/EngineContext.h"
#include "engine/render/Camera.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/Label.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

namespace {

// A float property of a component reached through a handle, so a destroyed component is never
// touched even by the last step.
template <class C, float C::*Field>
Tween tweenField(C& component, float to, float duration) {
    Ref<C> ref(&component);
    return context::tweens().property(
        component.gameObject(), [ref] { return ref ? (*ref).*Field : 0.0f; },
        [ref](float v) {
            if (ref) (*ref).*Field = v;
        },
        to, duration);
}

}  // namespace

Tween tweenFieldOfView(Camera& camera, float to, float duration) {
    return tweenField<Camera, &Camera::fieldOfView>(camera, to, duration);
}

Tween tweenFill(Image& image, float to, float duration) {
    return tweenField<Image, &Image::fillAmount>(image, to, duration);
}

Tween tweenFade(Label& label, float alpha, float duration) {
    Ref<Label> ref(&label);
    return context::tweens().property(
        label.gameObject(), [ref] { return ref ? ref->color.w : 0.0f; },
        [ref](float a) {
            if (ref) ref->color.w = a;
        },
        alpha, duration);
}

}  // namespace engine

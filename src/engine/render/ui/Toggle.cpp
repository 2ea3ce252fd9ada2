/*
 * Keeps a switch's state and the visibility of its two looks in step; reflecting the state changes
 * no look until Awake() or setIsOn() applies it.
 */
#include "engine/render/ui/Toggle.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

void Toggle::setIsOn(bool on) {
    isOn_ = on;
    showLook(offLook, onLook, on);
}

void Toggle::showLook(const Ref<GameObject>& offLook, const Ref<GameObject>& onLook, bool on) {
    if (onLook) onLook->setActive(on);
    if (offLook) offLook->setActive(!on);
}

void Toggle::reflect(FieldVisitor& v) {
    v.field("isOn", isOn_);
    v.field("offLook", offLook);
    v.field("onLook", onLook);
}

}  // namespace engine

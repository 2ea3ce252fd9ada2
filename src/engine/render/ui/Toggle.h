#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// An on / off switch shown by one of two looks: `onLook` while on, `offLook` while off.
class Toggle : public Behaviour {
public:
    Ref<GameObject> offLook;
    Ref<GameObject> onLook;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);

    // Shows the look of the state and hides the other one; absent looks are left out.
    static void showLook(const Ref<GameObject>& offLook, const Ref<GameObject>& onLook, bool on);

    void Awake() override { setIsOn(isOn_); }
    void reflect(FieldVisitor& v) override;

private:
    bool isOn_ = true;
};

}  // namespace engine

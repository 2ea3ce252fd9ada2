#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

// Breathes its widget's scale up to `scale` and back, every `period` seconds each way, for as
// long as the widget is on screen: it draws the eye to a control that is waiting for the player.
class Breathe : public engine::Behaviour {
public:
    float scale = 1.08f;
    float period = 0.6f;

    void OnEnable() override;
    void OnDisable() override;
    void reflect(engine::FieldVisitor& v) override;

private:
    engine::Vec3 restScale_{1.0f};
};

}  // namespace game

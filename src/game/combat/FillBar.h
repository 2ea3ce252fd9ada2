#pragma once

#include "engine/core/Component.h"

namespace game {

// The filled part of a bar that floats over a track object (a gate's lock, an enemy's experience):
// a box whose width follows the fill, shrinking toward its left end. Interface images only draw
// on a canvas, so bars in the world are made of meshes.
class FillBar : public engine::Component {
public:
    // Local width of the object at full fill; its left end stays at -width / 2.
    float width = 1.0f;

    float fillAmount() const { return fill_; }
    // Clamped to [0, 1].
    void setFillAmount(float amount);

    void reflect(engine::FieldVisitor& v) override;

private:
    float fill_ = 1.0f;
};

}  // namespace game

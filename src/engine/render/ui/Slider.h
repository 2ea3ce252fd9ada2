#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/ui/Image.h"

namespace engine {

// A bar showing a value between `minValue` and `maxValue` through the fill of its `fill` image.
// The value is kept within the range; a range of zero width shows an empty bar.
class Slider : public Behaviour {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    Ref<Image> fill;

    float value() const { return value_; }
    void setValue(float value);
    // Where the value sits in the range, 0..1.
    float normalizedValue() const;

    void Awake() override { setValue(value_); }
    void reflect(FieldVisitor& v) override;

private:
    float value_ = 0.0f;
};

}  // namespace engine

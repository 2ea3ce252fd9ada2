#include "engine/render/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"

namespace engine {

void Slider::setValue(float value) {
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    // A value that is not a number (a zero distance divided by zero) leaves the bar empty.
    value_ = std::isnan(value) ? low : std::clamp(value, low, high);
    if (fill) fill->fillAmount = normalizedValue();
}

float Slider::normalizedValue() const {
    const float range = maxValue - minValue;
    if (range == 0.0f) return 0.0f;
    return clamp01((value_ - minValue) / range);
}

void Slider::reflect(FieldVisitor& v) {
    v.field("minValue", minValue);
    v.field("maxValue", maxValue);
    v.field("value", value_);
    v.field("fill", fill);
}

}  // namespace engine

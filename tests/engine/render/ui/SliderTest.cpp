/*
 * Sets a slider's value and compares three results: the value kept, its normalized position in the
 * range, and the fill amount of the image the slider refers to. The fixture's helper builds the
 * slider, its range and its fill image on the canvas; a test then calls setValue, which does the
 * clamping and updates the image. One test removes the image first to show that the value does not
 * depend on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/ui/Image.h"
#include "engine/render/ui/Slider.h"
#include "engine/render/ui/UiFixture.h"

namespace uitest {
namespace {

using engine::Image;
using engine::Slider;

class SliderTest : public UiFixture {
protected:
    // The range and the fill are in place before a test calls setValue, so that one call can clamp
    // and draw.
    Slider& slider(float minValue, float maxValue) {
        GameObject& bar = widget("Bar", {400, 40});
        Slider& s = bar.addComponent<Slider>();
        s.minValue = minValue;
        s.maxValue = maxValue;
        s.fill = engine::Ref(&widget(bar.transform(), "Fill", {400, 40}).addComponent<Image>());
        return s;
    }
};

TEST_F(SliderTest, FillShowsWhereTheValueSitsInTheRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        float minValue;
        float maxValue;
        float set;
        float value;
        float fill;
    } cases[] = {
        {"inside 0..1", 0, 1, 0.25f, 0.25f, 0.25f},
        {"inside 10..20", 10, 20, 15, 15, 0.5f},
        {"below the range", 0, 1, -3, 0, 0},
        {"above the range", 0, 1, 7, 1, 1},
        {"not a number (no distance to go)", 0, 1, nan, 0, 0},
        {"endless", 0, 1, inf, 1, 1},
        {"a range of zero width", 5, 5, 5, 5, 0},
        {"a range written backwards", 1, 0, 0.25f, 0.25f, 0.75f},
    };
    // In the backwards range 1..0, the value 0.25 gives (0.25 - 1) / (0 - 1) = 0.75. The 5..5
    // range would divide by zero, so its position is expected to be 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Slider& s = slider(c.minValue, c.maxValue);
        s.setValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.value);
        EXPECT_FLOAT_EQ(s.normalizedValue(), c.fill);
        EXPECT_FLOAT_EQ(s.fill->fillAmount, c.fill);
        // The flush carries out the pending destroy now, so the next case does not share the
        // canvas with this bar.
        engine.world().destroy(s.gameObject());
        engine.world().flushDestroys();
    }
}

TEST_F(SliderTest, WithoutAFillImageTheValueIsStillKept) {
    Slider& s = slider(0, 1);
    engine.world().destroy(s.fill->gameObject());
    s.setValue(0.5f);
    EXPECT_FLOAT_EQ(s.value(), 0.5f);
}

}  // namespace
}  // namespace uitest

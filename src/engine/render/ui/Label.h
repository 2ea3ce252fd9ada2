#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/ui/TextAlignment.h"

namespace engine {

// A line (or lines, split at '\n') of text. Under a canvas it is aligned horizontally inside its
// widget's rect and centred vertically. On any other object it floats at the object's position,
// seen through the main camera: the alignment is then about that point, `fontSize` is a height in
// world units, and the text shrinks with distance and hides behind the camera.
class Label : public Behaviour {
public:
    std::string text;
    Color color{1.0f};       // the alpha fades the text
    float fontSize = 36.0f;  // reference pixels under a canvas, world units elsewhere
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
    // Colour tags in the text ("<color=#FF4040>-5</color>") change the colour of what they hold.
    bool richText = false;
    // Under a canvas: text too wide or too tall for the widget's rect is drawn smaller to fit.
    bool shrinkToFit = false;
    // A rim around every glyph, `outlineWidth` reference pixels wide (world units elsewhere).
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;
    // On a world object: the least size its font shows at, as a share of the screen's width
    // (0.05 is 36 pixels on a 720-pixel-wide screen), however far away the label is; 0 for none.
    float minScreenSize = 0.0f;
    // On a world object: drawn after every world label without it, so it is never hidden behind
    // them (a hit's number over the label of what was hit).
    bool inFront = false;

    void reflect(FieldVisitor& v) override;

protected:
    void onAttach() override;
    void onDetach() override;
};

}  // namespace engine

#pragma once

#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/ui/Font.h"
#include "engine/render/ui/Rect.h"
#include "engine/render/ui/TextAlignment.h"

namespace engine {

struct TextStyle {
    float pixelSize = 0.0f;  // line height of the face, in real pixels
    TextAlignment alignment = TextAlignment::Center;
    Color color{1.0f};
    int texture = -1;  // the font's index in the draw list
};

// Width in real pixels of one line of text (no '\n') at a size.
float textLineWidth(const Font& font, std::string_view line, float pixelSize);

// Appends one quad per visible glyph: lines split at '\n', each aligned horizontally in the box,
// the block centred vertically on it. A box of zero size places the text about a point.
void layoutText(const Font& font, std::string_view text, const Rect& box, const TextStyle& style,
                std::vector<ScreenQuad>& out);

}  // namespace engine

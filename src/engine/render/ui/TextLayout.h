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
    // Reads "<color=#RRGGBB>" or "<color=#RRGGBBAA>" ... "</color>" as colour changes instead of
    // text; the alpha of `color` still fades the whole text.
    bool richText = false;
    // A dark rim drawn under the glyphs (width in real pixels), so numbers read over any
    // background; no rim at width 0 or a clear colour.
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    float outlineWidth = 0.0f;
};

// Width in real pixels of one line of text (no '\n') at a size; colour tags take no room when
// `richText` is set.
float textLineWidth(const Font& font, std::string_view line, float pixelSize,
                    bool richText = false);

// The largest size up to `pixelSize` at which every line fits the box's width and the block its
// height, so long texts shrink instead of running out of their box.
float fittedPixelSize(const Font& font, std::string_view text, Vec2 boxSize, float pixelSize,
                      bool richText = false);

// Appends one quad per visible glyph: lines split at '\n', each aligned horizontally in the box,
// the block centred vertically on it; the outline's quads come first, so every glyph lies over the
// whole rim. A box of zero size places the text about a point.
void layoutText(const Font& font, std::string_view text, const Rect& box, const TextStyle& style,
                std::vector<ScreenQuad>& out);

}  // namespace engine

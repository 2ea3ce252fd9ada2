#include "engine/render/ui/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {

float lineStart(const Rect& box, float width, TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left:
            return box.min.x;
        case TextAlignment::Center:
            return box.center().x - width * 0.5f;
        case TextAlignment::Right:
            return box.max.x - width;
    }
    return box.min.x;
}

// The trailing bytes of a UTF-8 sequence: skipped, so each character outside ASCII shows one
// fallback box.
bool continuesCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Calls visit(line) for each '\n'-separated line.
template <class Visit>
void forEachLine(std::string_view text, Visit&& visit) {
    while (true) {
        const std::size_t end = text.find('\n');
        visit(text.substr(0, end));
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

float textLineWidth(const Font& font, std::string_view line, float pixelSize) {
    float width = 0.0f;
    for (const char c : line) {
        if (!continuesCharacter(c)) width += font.glyph(c).advance;
    }
    return width * pixelSize / Font::kBakedHeight;
}

void layoutText(const Font& font, std::string_view text, const Rect& box, const TextStyle& style,
                std::vector<ScreenQuad>& out) {
    if (text.empty() || !font.loaded() || style.pixelSize <= 0.0f) return;
    const float k = style.pixelSize / Font::kBakedHeight;
    const float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * k;
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    const float blockHeight = (lines - 1.0f) * lineHeight + (font.ascent() - font.descent()) * k;
    float baseline = box.center().y + blockHeight * 0.5f - font.ascent() * k;
    forEachLine(text, [&](std::string_view line) {
        float pen = lineStart(box, textLineWidth(font, line, style.pixelSize), style.alignment);
        for (const char c : line) {
            if (continuesCharacter(c)) continue;
            const Font::Glyph& g = font.glyph(c);
            if (g.size.x > 0.0f && g.size.y > 0.0f) {
                const Vec2 min = Vec2(pen, baseline) + g.offset * k;
                out.push_back(
                    {min, min + g.size * k, g.uv.min, g.uv.max, style.color, style.texture});
            }
            pen += g.advance * k;
        }
        baseline -= lineHeight;
    });
}

}  // namespace engine

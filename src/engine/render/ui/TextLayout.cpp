/*
 * Measures text and turns it into screen quads, one per visible glyph and per outline copy.
 * Measuring and drawing share the same line and character walks, so whatever is left out of a
 * width, such as a colour tag, is left out of the drawing too. Font metrics are in baked pixels
 * and are scaled by the pixel size over the baked height.
 */
#include "engine/render/ui/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::string_view kColorOpen = "<color=#";
constexpr std::string_view kColorClose = "</color>";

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
    // A trailing '\n' yields one last empty line, which agrees with the line count in
    // blockHeightOf().
    while (true) {
        const std::size_t end = text.find('\n');
        visit(text.substr(0, end));
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Six or eight hex digits as a colour; false when they are not.
bool parseHexColor(std::string_view digits, Color& color) {
    // Both accepted lengths are even, so reading the digits in pairs stays in bounds. "FF4040"
    // gives 1, 0.251, 0.251 and keeps alpha 1.
    if (digits.size() != 6 && digits.size() != 8) return false;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = hexDigit(digits[i]);
        const int low = hexDigit(digits[i + 1]);
        if (high < 0 || low < 0) return false;
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    // Written after every pair has parsed, so a failure leaves the caller's colour alone.
    color = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// The length of the colour tag that starts `rest`, or 0 when none does (the '<' is then text).
// A tag sets `current`: an opening one to its colour, a closing one back to `base`.
std::size_t colorTag(std::string_view rest, const Color& base, Color& current) {
    // Tags do not nest: a closing tag returns to the base colour even inside two opened ones, and
    // a stray one is still swallowed.
    if (rest.substr(0, kColorClose.size()) == kColorClose) {
        current = base;
        return kColorClose.size();
    }
    if (rest.substr(0, kColorOpen.size()) != kColorOpen) return 0;
    const std::size_t close = rest.find('>');
    if (close == std::string_view::npos) return 0;
    Color tagged;
    if (!parseHexColor(rest.substr(kColorOpen.size(), close - kColorOpen.size()), tagged)) return 0;
    // The tag's alpha is multiplied by the base alpha so tagged parts fade with the label: 0.5 in
    // a label at 0.5 gives 0.25.
    current = Color(Vec3(tagged), tagged.w * base.w);
    return close + 1;
}

// Calls visit(c, colour) for each character of a line that is shown, tags left out.
template <class Visit>
void forEachShownCharacter(std::string_view line, const Color& base, bool richText, Visit&& visit) {
    Color current = base;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (richText && line[i] == '<') {
            if (const std::size_t tag = colorTag(line.substr(i), base, current); tag > 0) {
                // The loop's own increment takes the last byte of the tag.
                i += tag - 1;
                continue;
            }
        }
        if (!continuesCharacter(line[i])) visit(line[i], current);
    }
}

float lineHeightOf(const Font& font, float k) {
    return (font.ascent() - font.descent() + font.lineGap()) * k;
}

// Three lines take two full line heights plus one ascent-to-descent span; no line gap is added
// below the last line.
float blockHeightOf(const Font& font, std::string_view text, float k) {
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    return (lines - 1.0f) * lineHeightOf(font, k) + (font.ascent() - font.descent()) * k;
}

}  // namespace

float textLineWidth(const Font& font, std::string_view line, float pixelSize, bool richText) {
    float width = 0.0f;
    forEachShownCharacter(line, Color(1.0f), richText,
                          [&](char c, const Color&) { width += font.glyph(c).advance; });
    return width * pixelSize / Font::kBakedHeight;
}

float fittedPixelSize(const Font& font, std::string_view text, Vec2 boxSize, float pixelSize,
                      bool richText) {
    if (text.empty() || !font.loaded() || pixelSize <= 0.0f) return pixelSize;
    float widest = 0.0f;
    forEachLine(text, [&](std::string_view line) {
        widest = std::max(widest, textLineWidth(font, line, pixelSize, richText));
    });
    const float height = blockHeightOf(font, text, pixelSize / Font::kBakedHeight);
    float fitted = pixelSize;
    // Width and height grow in proportion to the size, so one division finds the fit: 36-pixel
    // text 200 wide in a box 150 wide becomes 27. The stricter of the two limits wins, and a
    // negative box size ends at 0.
    if (widest > boxSize.x) fitted = std::min(fitted, pixelSize * boxSize.x / widest);
    if (height > boxSize.y) fitted = std::min(fitted, pixelSize * boxSize.y / height);
    return std::max(fitted, 0.0f);
}

namespace {

// One pass over the text at an offset; `rim` (when not null) paints every glyph in its colour.
void emitGlyphs(const Font& font, std::string_view text, const Rect& box, const TextStyle& style,
                Vec2 offset, const Color* rim, std::vector<ScreenQuad>& out) {
    const float k = style.pixelSize / Font::kBakedHeight;
    // The block's top is half its height above the box's centre, and the first baseline lies one
    // ascent below that. With ascent 30, descent -10 and `k` 1, a single line has its baseline 10
    // below the centre.
    float baseline = box.center().y + blockHeightOf(font, text, k) * 0.5f - font.ascent() * k;
    forEachLine(text, [&](std::string_view line) {
        const float width = textLineWidth(font, line, style.pixelSize, style.richText);
        float pen = lineStart(box, width, style.alignment);
        forEachShownCharacter(line, style.color, style.richText, [&](char c, const Color& color) {
            const Font::Glyph& g = font.glyph(c);
            // A glyph without a picture, such as a space, adds no quad but still moves the pen.
            if (g.size.x > 0.0f && g.size.y > 0.0f) {
                const Vec2 min = Vec2(pen, baseline) + g.offset * k + offset;
                out.push_back(
                    {min, min + g.size * k, g.uv.min, g.uv.max, rim ? *rim : color, style.texture});
            }
            pen += g.advance * k;
        });
        baseline -= lineHeightOf(font, k);
    });
}

}  // namespace

void layoutText(const Font& font, std::string_view text, const Rect& box, const TextStyle& style,
                std::vector<ScreenQuad>& out) {
    if (text.empty() || !font.loaded() || style.pixelSize <= 0.0f) return;
    if (style.outlineWidth > 0.0f && style.outlineColor.w > 0.0f) {
        // The rim fades with the text; otherwise a faded label would leave its outline behind.
        const Color rim(Vec3(style.outlineColor), style.outlineColor.w * style.color.w);
        const float w = style.outlineWidth;
        // About one over the square root of two, so the diagonal copies lie as far out as the
        // straight ones: a width of 4 moves them 2.83 on each axis.
        const float d = w * 0.7071f;
        const Vec2 offsets[8] = {{w, 0}, {-w, 0}, {0, w},  {0, -w},
                                 {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        // Eight extra passes make an outlined text of 10 visible glyphs cost 90 quads instead of
        // 10.
        for (const Vec2& offset : offsets) emitGlyphs(font, text, box, style, offset, &rim, out);
    }
    emitGlyphs(font, text, box, style, Vec2(0.0f), nullptr, out);
}

}  // namespace engine

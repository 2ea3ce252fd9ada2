/*
 * Bakes a TrueType file into one atlas image and per-character metrics. load reads the bytes and
 * bake rasterises them into a one-byte-per-pixel sheet with row 0 at the top; the fallback box is
 * added to that sheet before it is flipped into the RGBA image. Metrics and uvs are converted to y
 * up on the way, to match the stored image.
 */
#include "engine/render/ui/Font.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/services/Log.h"

namespace engine {

namespace {
// Sized to sit like a capital letter: about 0.6 of the baked height tall.
constexpr int kBoxWidth = 28;
constexpr int kBoxHeight = 40;
constexpr int kBoxLine = 3;
constexpr int kBoxMargin = 4;
// One empty row above the box and one below keep linear filtering from mixing in neighbouring
// pixels.
constexpr int kBoxRows = kBoxHeight + 2;

const unsigned char* bytes(const std::string& data) {
    return reinterpret_cast<const unsigned char*>(data.data());
}
}  // namespace

bool Font::load(const std::string& path) {
    // Cleared first, so a failed reload leaves the font reported as not loaded.
    loaded_ = false;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::error("Font file '" + path + "' cannot be read: text will not be drawn");
        return false;
    }
    const std::string data((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    loaded_ = bake(path, data);
    return loaded_;
}

bool Font::bake(const std::string& path, const std::string& data) {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, bytes(data), 0)) {
        Log::error("Font file '" + path + "' is not a TrueType font: text will not be drawn");
        return false;
    }
    std::string alpha(static_cast<std::size_t>(kWidth) * kHeight, '\0');
    std::array<stbtt_bakedchar, std::tuple_size_v<decltype(glyphs_)>> baked{};
    // The last rows stay free for the fallback box.
    const int fitted = stbtt_BakeFontBitmap(
        bytes(data), 0, kBakedHeight, reinterpret_cast<unsigned char*>(alpha.data()), kWidth,
        kHeight - kBoxRows, kFirst, static_cast<int>(baked.size()), baked.data());
    // stb returns a positive row count only when every character fitted; zero or a negative count
    // means some are missing.
    if (fitted <= 0) {
        Log::error("Font '" + path + "' does not fit its glyph atlas: text will not be drawn");
        return false;
    }
    for (std::size_t i = 0; i < baked.size(); ++i) {
        const stbtt_bakedchar& b = baked[i];
        Glyph& g = glyphs_[i];
        g.size = Vec2(b.x1 - b.x0, b.y1 - b.y0);
        // stb measures y downwards from the baseline to the glyph's top. With yoff -40 and height
        // 42 the bottom lies at -(-40 + 42) = -2, two pixels below the baseline.
        g.offset = Vec2(b.xoff, -(b.yoff + g.size.y));
        g.advance = b.xadvance;
        // Flipping swaps the edges: y1, the lower row on the sheet, becomes the smaller v. For y1
        // = 128 of 512, v is 0.75.
        g.uv = {{static_cast<float>(b.x0) / kWidth, 1.0f - static_cast<float>(b.y1) / kHeight},
                {static_cast<float>(b.x1) / kWidth, 1.0f - static_cast<float>(b.y0) / kHeight}};
    }
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // The vertical metrics come in font units; this factor turns them into baked pixels.
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakedHeight);
    ascent_ = static_cast<float>(ascent) * scale;
    descent_ = static_cast<float>(descent) * scale;
    lineGap_ = static_cast<float>(lineGap) * scale;
    // Must precede storeImage, which copies the sheet.
    drawFallbackBox(alpha);
    storeImage(alpha);
    return true;
}

void Font::drawFallbackBox(std::string& alpha) {
    // 512 - 42 + 1 = 471, so the box covers rows 471 to 510 and the glyphs end above row 470.
    const int top = kHeight - kBoxRows + 1;  // rows counted from the top, as baked
    for (int y = 0; y < kBoxHeight; ++y) {
        for (int x = 0; x < kBoxWidth; ++x) {
            const bool edge = x < kBoxLine || y < kBoxLine || x >= kBoxWidth - kBoxLine ||
                              y >= kBoxHeight - kBoxLine;
            if (edge) alpha[static_cast<std::size_t>((top + y) * kWidth + x)] = '\xff';
        }
    }
    fallback_.size = Vec2(kBoxWidth, kBoxHeight);
    fallback_.offset = Vec2(kBoxMargin, 0.0f);
    // 28 + 2 * 4 = 36, leaving the same margin on both sides of the box.
    fallback_.advance = kBoxWidth + 2 * kBoxMargin;
    fallback_.uv = {
        {0.0f, 1.0f - static_cast<float>(top + kBoxHeight) / kHeight},
        {static_cast<float>(kBoxWidth) / kWidth, 1.0f - static_cast<float>(top) / kHeight}};
}

void Font::storeImage(const std::string& alpha) {
    image_.width = kWidth;
    image_.height = kHeight;
    // Colour is white throughout and only alpha carries the shape, so the quad's tint sets the
    // text colour and filtered edges do not darken.
    image_.rgba.assign(static_cast<std::size_t>(kWidth) * kHeight * 4, 255);
    for (int y = 0; y < kHeight; ++y) {
        const int flipped = kHeight - 1 - y;
        for (int x = 0; x < kWidth; ++x) {
            const auto a =
                static_cast<std::uint8_t>(alpha[static_cast<std::size_t>(y * kWidth + x)]);
            image_.rgba[static_cast<std::size_t>((flipped * kWidth + x) * 4 + 3)] = a;
        }
    }
    // Tells the texture cache to upload again after a reload, as the image's address and size stay
    // the same.
    ++image_.version;
}

const Font::Glyph& Font::glyph(char c) const {
    // Bytes above 127 get the box whether char is signed or not: they fall below the range or
    // above it.
    if (c < kFirst || c > kLast) return fallback_;
    return glyphs_[static_cast<std::size_t>(c - kFirst)];
}

}  // namespace engine

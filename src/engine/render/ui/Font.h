#pragma once

#include <array>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/ui/Rect.h"

namespace engine {

// A TrueType face baked once into a glyph atlas: printable ASCII, plus an outlined box drawn for
// every other character. Metrics are in baked pixels; scale them by size / kBakedHeight.
class Font {
public:
    struct Glyph {
        Rect uv;
        Vec2 offset{0.0f};  // from the pen on the baseline to the bottom-left corner (y up)
        Vec2 size{0.0f};
        float advance = 0.0f;
    };

    static constexpr float kBakedHeight = 64.0f;

    // Reads and bakes a font file. On failure logs an error and stays empty, so text draws
    // nothing while everything else goes on.
    bool load(const std::string& path);
    bool loaded() const { return loaded_; }

    // Rows run bottom-up like the screen, so a cell's uv min is its bottom-left corner.
    const TextureImage& image() const { return image_; }
    const Glyph& glyph(char c) const;
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // below the baseline, so negative
    float lineGap() const { return lineGap_; }

private:
    static constexpr char kFirst = ' ';
    static constexpr char kLast = '~';
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 512;

    bool bake(const std::string& path, const std::string& data);
    void drawFallbackBox(std::string& alpha);
    void storeImage(const std::string& alpha);

    std::array<Glyph, kLast - kFirst + 1> glyphs_{};
    Glyph fallback_;
    TextureImage image_;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineGap_ = 0.0f;
    bool loaded_ = false;
};

}  // namespace engine

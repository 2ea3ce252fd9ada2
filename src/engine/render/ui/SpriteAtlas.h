#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/ui/Rect.h"

namespace engine {

// The built-in pictures, painted once into one white atlas that images tint: "rounded" (a
// rectangle with rounded corners), "circle", "star", "arrow" (pointing right), "coin" (a disc
// with an embossed rim) and "heart". The plain rectangle "" needs no picture.
class SpriteAtlas {
public:
    struct Sprite {
        Rect uv;
        // Fraction of the picture's side taken by each corner that must not stretch; 0 stretches
        // the whole picture.
        float border = 0.0f;
    };

    SpriteAtlas();

    // Rows run bottom-up like the screen, so a cell's uv min is its bottom-left corner.
    const TextureImage& image() const { return image_; }

    // Null for "" and, with one warning per name, for unknown names.
    const Sprite* find(std::string_view name);

private:
    void paint(std::size_t cell, float (*shade)(Vec2));
    Rect cellUv(std::size_t cell) const;

    TextureImage image_;
    std::vector<Sprite> sprites_;
    std::vector<std::string> warned_;
};

}  // namespace engine

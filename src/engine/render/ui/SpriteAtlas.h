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
    SpriteAtlas();

    // Rows run bottom-up like the screen, so a cell's uv min is its bottom-left corner.
    const TextureImage& image() const { return image_; }

    // The uv rect of a picture; null for "" and, with one warning per name, for unknown names.
    const Rect* find(std::string_view name);

private:
    void paint(std::size_t cell, float (*shade)(Vec2));
    Rect cellUv(std::size_t cell) const;

    TextureImage image_;
    std::vector<Rect> uvs_;
    std::vector<std::string> warned_;
};

}  // namespace engine

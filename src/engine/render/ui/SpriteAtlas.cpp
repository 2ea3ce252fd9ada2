/*
 * Paints a small set of white shapes into one RGBA image when the atlas is constructed, then
 * answers lookups by name. The picture table drives both halves: a picture's index picks its grid
 * cell, its entry in the sprite list and its name match, so list and table must stay parallel.
 * Lookups hand out pointers into the sprite list, which does not change after construction.
 */
#include "engine/render/ui/SpriteAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/services/Log.h"

namespace engine {

namespace {

constexpr int kCell = 128;
constexpr int kPadding = 2;  // transparent gutter so filtering never bleeds into a neighbour
constexpr int kColumns = 4;
constexpr int kRows = 2;
constexpr int kSamples = 4;  // per axis, for smooth edges

// Each shade function takes a point in [-1, 1]^2 (y up) and gives the brightness there, or a
// negative value outside the picture.
constexpr float kRadius = 0.35f;  // of the half side

// Measures the distance from an inner square of half side 0.65; points within that square get a
// zero `q` and are inside. At (0.8, 0.8) the length is about 0.21, inside the corner arc; at (1,
// 1) it is about 0.49, outside.
float rounded(Vec2 p) {
    const Vec2 q = glm::max(glm::abs(p) - Vec2(1.0f - kRadius), Vec2(0.0f));
    return glm::length(q) <= kRadius ? 1.0f : -1.0f;
}

float circle(Vec2 p) {
    return glm::length(p) <= 1.0f ? 1.0f : -1.0f;
}

// Even-odd rule: each edge crossed to the right of the point flips the answer. The strict
// comparison on both ends counts a shared corner once and skips horizontal edges, so the division
// never meets equal heights.
bool insidePolygon(Vec2 p, const Vec2* corners, std::size_t count) {
    bool inside = false;
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        const Vec2 a = corners[i];
        const Vec2 b = corners[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

std::array<Vec2, 10> starCorners() {
    constexpr float kInner = 0.42f;
    std::array<Vec2, 10> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const float angle = glm::radians(90.0f + 36.0f * static_cast<float>(i));
        const float radius = i % 2 == 0 ? 1.0f : kInner;
        // Tips and notches alternate every 36 degrees from the top. The 0.1 shift centres the star
        // vertically: its top tip lands at 0.9 and its two lowest tips near -0.91.
        corners[i] = Vec2(std::cos(angle), std::sin(angle) - 0.1f) * radius;
    }
    return corners;
}

// Five points; the corners are worked out once, not for every one of the cell's samples.
float star(Vec2 p) {
    static const std::array<Vec2, 10> kCorners = starCorners();
    return insidePolygon(p, kCorners.data(), kCorners.size()) ? 1.0f : -1.0f;
}

float arrow(Vec2 p) {
    static constexpr std::array<Vec2, 7> kCorners{{{-0.9f, 0.3f},
                                                   {0.1f, 0.3f},
                                                   {0.1f, 0.8f},
                                                   {0.95f, 0.0f},
                                                   {0.1f, -0.8f},
                                                   {0.1f, -0.3f},
                                                   {-0.9f, -0.3f}}};
    return insidePolygon(p, kCorners.data(), kCorners.size()) ? 1.0f : -1.0f;
}

float coin(Vec2 p) {
    const float r = glm::length(p);
    if (r > 1.0f) return -1.0f;
    return r > 0.62f && r < 0.78f ? 0.7f : 1.0f;
}

float heart(Vec2 p) {
    // (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, scaled to fill the cell.
    const float x = p.x * 1.15f;
    const float y = p.y * 1.15f + 0.15f;
    const float a = x * x + y * y - 1.0f;
    return a * a * a - x * x * y * y * y <= 0.0f ? 1.0f : -1.0f;
}

struct Picture {
    const char* name;
    float (*shade)(Vec2);
    float border;
};

// The radius is a share of the half side but a border is a share of the whole side, hence the
// halving: 0.35 becomes 0.175.
constexpr std::array<Picture, 6> kPictures{{{"rounded", rounded, kRadius * 0.5f},
                                            {"circle", circle, 0.0f},
                                            {"star", star, 0.0f},
                                            {"arrow", arrow, 0.0f},
                                            {"coin", coin, 0.0f},
                                            {"heart", heart, 0.0f}}};
// A picture beyond the grid would be painted past the end of the image.
static_assert(kPictures.size() <= kColumns * kRows);

}  // namespace

SpriteAtlas::SpriteAtlas() {
    image_.width = kColumns * kCell;
    image_.height = kRows * kCell;
    // Starts fully transparent; paint() relies on this when it skips pixels that no sample covers.
    image_.rgba.assign(static_cast<std::size_t>(image_.width) * image_.height * 4, 0);
    for (std::size_t i = 0; i < kPictures.size(); ++i) {
        paint(i, kPictures[i].shade);
        sprites_.push_back({cellUv(i), kPictures[i].border});
    }
    ++image_.version;
}

void SpriteAtlas::paint(std::size_t cell, float (*shade)(Vec2)) {
    // Cells count along a row first: cell 5 is column 1, row 1, so its picture starts at texel
    // (130, 130).
    const int originX = static_cast<int>(cell % kColumns) * kCell + kPadding;
    const int originY = static_cast<int>(cell / kColumns) * kCell + kPadding;
    constexpr int kInner = kCell - 2 * kPadding;
    for (int y = 0; y < kInner; ++y) {
        for (int x = 0; x < kInner; ++x) {
            int covered = 0;
            float brightness = 0.0f;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Vec2 p = (Vec2(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples) /
                                    static_cast<float>(kInner)) *
                                       2.0f -
                                   1.0f;
                    const float s = shade(p);
                    if (s < 0.0f) continue;
                    ++covered;
                    brightness += s;
                }
            }
            if (covered == 0) continue;
            // Brightness is averaged over the covered samples alone, so an edge pixel keeps its
            // shade and just its alpha drops: 8 of 16 samples covered gives alpha 127.
            const auto value = static_cast<std::uint8_t>(255.0f * brightness / covered);
            const auto alpha = static_cast<std::uint8_t>(255 * covered / (kSamples * kSamples));
            const std::size_t at =
                (static_cast<std::size_t>(originY + y) * image_.width + originX + x) * 4;
            image_.rgba[at] = image_.rgba[at + 1] = image_.rgba[at + 2] = value;
            image_.rgba[at + 3] = alpha;
        }
    }
}

// Must match the origin used by paint(), leaving the gutter out. Cell 5 spans u from 130/512 to
// 254/512.
Rect SpriteAtlas::cellUv(std::size_t cell) const {
    const Vec2 texel(1.0f / image_.width, 1.0f / image_.height);
    const Vec2 origin(static_cast<float>(cell % kColumns) * kCell + kPadding,
                      static_cast<float>(cell / kColumns) * kCell + kPadding);
    return {origin * texel, (origin + Vec2(kCell - 2 * kPadding)) * texel};
}

const SpriteAtlas::Sprite* SpriteAtlas::find(std::string_view name) {
    if (name.empty()) return nullptr;
    for (std::size_t i = 0; i < kPictures.size(); ++i) {
        if (name == kPictures[i].name) return &sprites_[i];
    }
    // The painter looks names up on every paint, so reported names are remembered to keep one bad
    // name from filling the log.
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.emplace_back(name);
        Log::warning("Unknown sprite '" + std::string(name) + "': drawing a plain rectangle");
    }
    return nullptr;
}

}  // namespace engine

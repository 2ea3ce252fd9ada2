#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {

// Paints the sky: the horizon colour where the view looks level, fading to the top colour as it
// looks up, so the horizon stays where it belongs whichever way the camera tilts. The frame is
// cleared to the horizon colour first, so only the part that looks above the horizon is drawn,
// and nothing at all for a flat sky.
class GlSky {
public:
    GlSky();
    ~GlSky();
    GlSky(const GlSky&) = delete;
    GlSky& operator=(const GlSky&) = delete;

    bool ready() const { return program_.valid(); }
    // Draws behind everything (no depth written); returns the number of draw calls made.
    int draw(const Mat4& viewProjection, const Color& horizon, const Color& top);

private:
    // Fills the corners (and their view rays) of the part of the frame that looks above the
    // horizon; returns how many there are.
    int placeAboveHorizon(const Mat4& inverseViewProjection);

    GlProgram program_;
    unsigned vertexArray_ = 0;
    std::array<Vec2, 5> corners_{};
    std::array<Vec3, 5> rays_{};
    int cornersUniform_ = -1;
    int raysUniform_ = -1;
    int horizonUniform_ = -1;
    int topUniform_ = -1;
};

}  // namespace engine

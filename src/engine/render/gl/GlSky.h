#pragma once

#include "engine/core/Math.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {

// Fills the frame with the sky: the horizon colour where the view looks level, fading to the top
// colour as it looks up, so the horizon stays where it belongs whichever way the camera tilts.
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
    GlProgram program_;
    unsigned vertexArray_ = 0;
    int inverseViewProjectionUniform_ = -1;
    int horizonUniform_ = -1;
    int topUniform_ = -1;
};

}  // namespace engine

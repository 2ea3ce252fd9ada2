#pragma once

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"

namespace engine {

// Draws a DrawList over the frame: quads in order, alpha blended, consecutive quads that share a
// texture in one call. TextureImage rows run bottom-up (row 0 is v = 0), so uv (0, 0) is the
// picture's bottom-left corner and the default uvs show a picture upright.
class GlScreenQuads {
public:
    GlScreenQuads();
    ~GlScreenQuads();
    GlScreenQuads(const GlScreenQuads&) = delete;
    GlScreenQuads& operator=(const GlScreenQuads&) = delete;

    bool ready() const { return program_.valid(); }
    // Returns the number of draw calls made.
    int draw(const DrawList& list, Vec2 screenSize);

private:
    struct Vertex {
        Vec2 position;
        Vec2 texCoord;
        Color color;
    };

    void appendQuad(const ScreenQuad& quad);
    int textureIndex(const ScreenQuad& quad, const DrawList& list);
    void drawRun(unsigned texture, std::size_t firstQuad, std::size_t quadCount) const;

    GlProgram program_;
    GlTextureCache textures_;
    std::vector<Vertex> vertices_;
    unsigned vertexArray_ = 0;
    unsigned buffer_ = 0;
    std::size_t bufferCapacity_ = 0;  // in vertices
    int screenSizeUniform_ = -1;
    bool warnedBadTexture_ = false;
};

}  // namespace engine

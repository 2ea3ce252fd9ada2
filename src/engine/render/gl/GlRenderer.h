#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawList.h"
#include "engine/render/ScenePainter.h"
#include "engine/render/gl/GlInstanceBatch.h"
#include "engine/render/gl/GlMesh.h"
#include "engine/render/gl/GlMultisampleTarget.h"
#include "engine/render/gl/GlParticles.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlScreenQuads.h"
#include "engine/render/gl/GlSky.h"

namespace engine {

// Draws a scene draw list (its sky, flat colours under one directional light plus ambient, fog,
// soft ground shadows and particles), then the interface's draw list on top, into a multisampled
// frame where the context allows it at a bearable cost. Needs a current GL 3.3 core or ES 3.0
// context for its whole life.
class GlRenderer {
public:
    // Samples a pixel: 4 on a graphics chip and none on a software rasterizer unless given.
    static constexpr int kAutomaticSamples = -1;
    explicit GlRenderer(int samples = kAutomaticSamples);
    // Mesa's and others' rasterizers that run on the processor, named as GL or WebGL names them:
    // on them 4x multisampling alone costs more than a whole frame's budget.
    static bool isSoftwareRasterizer(const std::string& renderer);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the context is missing or a shader failed (already logged); rendering then only
    // clears the frame.
    bool ready() const;
    void render(const SceneDrawList& scene, Vec2 drawableSize, const DrawList* drawList);
    // Writes the frame just rendered (before it is presented) as a PNG; logs and returns false on
    // failure.
    bool saveScreenshot(const std::string& path);
    // Draws the scene list into a square offscreen picture of `size` pixels a side and reads
    // it back into `image`, rows bottom-up; the frame on screen is left as it was. Without a
    // context the image becomes one clear pixel, so nothing asks for it again.
    void renderPicture(const SceneDrawList& scene, int size, TextureImage& image);
    // Renders the scene's model pictures that have none yet (after a scene load), through `scene`.
    void renderModelPictures(ScenePainter& scene);
    // Draw calls made by the last render.
    int drawCalls() const { return drawCalls_; }
    // Samples a pixel of the frames drawn, 0 without multisampling.
    int multisamples() const;

private:
    static constexpr std::size_t kPrimitiveCount = SceneDrawList::kPrimitiveCount;

    int drawScene(const SceneDrawList& scene);
    int drawShadows(const std::vector<MeshInstance>& shadows);

    bool hasContext_ = false;
    std::unique_ptr<GlProgram> meshProgram_;
    int viewProjectionUniform_ = -1;
    int cameraPositionUniform_ = -1;
    int fogColorUniform_ = -1;
    int fogRangeUniform_ = -1;
    std::array<std::unique_ptr<GlMesh>, kPrimitiveCount> meshes_;
    // Index 2 * primitive + mirrored.
    std::array<std::unique_ptr<GlInstanceBatch>, 2 * kPrimitiveCount> batches_;
    std::unique_ptr<GlParticles> particles_;
    std::unique_ptr<GlScreenQuads> screenQuads_;
    std::unique_ptr<GlSky> sky_;
    std::unique_ptr<GlMultisampleTarget> frame_;
    std::vector<std::uint8_t> readback_;
    std::vector<std::uint8_t> image_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    int drawCalls_ = 0;
};

}  // namespace engine

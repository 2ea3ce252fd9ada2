/*
 * Turns a scene draw list into GL calls, for the window or for an offscreen picture. Both paths
 * share drawScene, which clears, then draws the sky, opaque meshes, ground shadows and particles
 * in that order, since the blended passes rely on the colour and depth already there. For the
 * window, the interface follows and the multisampled frame is resolved last. Without a context the
 * GL helpers are never created, so the public methods test for one before touching them.
 */
#include "engine/render/gl/GlRenderer.h"

#include "engine/render/gl/GlApi.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "engine/services/Log.h"

namespace engine {

namespace {

// Lit by one sun from above, a little to the right and from behind the usual camera, so that the
// top, sides and front of a box facing the camera all read as different shades; the shadowed
// sides take a cool tint from the sky. The light is worked out at the corners, which costs a
// software rasterizer far less than at every pixel: flat faces come out the same, and a round
// shape of 24 segments shades alike to the eye. Patterns (1 stripes across v, 2 a checker) give
// every other cell the pattern colour, or darken it.
constexpr const char* kMeshVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec4 aTexturePlacement;
layout(location = 11) in float aPattern;
layout(location = 12) in vec4 aPatternColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
out vec3 vPatternColor;
out vec2 vUv;
flat out float vPattern;
const vec3 kTowardLight = normalize(vec3(0.3, 0.9, -0.4));
const vec3 kSun = vec3(0.62, 0.6, 0.55);
const vec3 kAmbient = vec3(0.42, 0.45, 0.52);
const float kPatternShade = 0.7;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vWorld = world.xyz;
    vec3 light = kAmbient + kSun * max(dot(normalize(aNormalMatrix * aNormal), kTowardLight), 0.0);
    vColor = vec4(aColor.rgb * light, aColor.a);
    vPatternColor = (aPatternColor.a > 0.0 ? aPatternColor.rgb : aColor.rgb * kPatternShade) * light;
    // A soft spot reads its place from the centre instead.
    vUv = aPattern > 99.5 ? aPosition.xz * 2.0
                          : (aPosition.xz + 0.5) * aTexturePlacement.xy + aTexturePlacement.zw;
    vPattern = aPattern;
}
)";

// A soft spot (pattern 100) is opaque at the centre of a unit plane and clear at its rim. Far
// surfaces fade into the fog, which matches the sky's horizon.
constexpr const char* kMeshFragmentShader = R"(
in vec3 vWorld;
in vec4 vColor;
in vec3 vPatternColor;
in vec2 vUv;
flat in float vPattern;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
float patternCell() {
    if (vPattern > 1.5) return mod(floor(vUv.x) + floor(vUv.y), 2.0);
    if (vPattern > 0.5) return step(0.5, fract(vUv.y));
    return 0.0;
}
float fogAmount() {
    if (uFogRange.y <= uFogRange.x) return 0.0;
    float distanceAway = length(vWorld - uCameraPosition);
    return smoothstep(uFogRange.x, uFogRange.y, distanceAway);
}
void main() {
    vec4 color = vColor;
    if (vPattern > 99.5) {
        float rim = length(vUv);
        color.a *= 1.0 - smoothstep(0.2, 1.0, rim);
    } else if (patternCell() > 0.5) {
        color.rgb = vPatternColor;
    }
    fragColor = vec4(mix(color.rgb, uFogColor, fogAmount()), color.a);
}
)";

// Samples a pixel of the multisampled frame on a graphics chip.
constexpr int kHardwareSamples = 4;

// An explicit count passes through unchanged, 0 included; only the automatic value looks at the
// renderer's name.
int chosenSamples(int samples, const std::string& renderer) {
    if (samples != GlRenderer::kAutomaticSamples) return samples;
    if (!GlRenderer::isSoftwareRasterizer(renderer)) return kHardwareSamples;
    Log::info("Drawing without multisampling on the software rasterizer " + renderer);
    return 0;
}

}  // namespace

bool GlRenderer::isSoftwareRasterizer(const std::string& renderer) {
    // Matched anywhere in the name and case-sensitively, because drivers add details around it.
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
        if (renderer.find(name) != std::string::npos) return true;
    }
    return false;
}

GlRenderer::GlRenderer(int samples) {
    hasContext_ = gl_api::hasContext();
    if (!hasContext_) {
        Log::error("GlRenderer needs a current GL context; nothing will be drawn");
        return;
    }
    const std::string rendererName = gl_api::rendererName();
    Log::info("Rendering with " + rendererName + ", " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    meshProgram_ = std::make_unique<GlProgram>("mesh", kMeshVertexShader, kMeshFragmentShader);
    // Locations are looked up once here; a failed program yields -1 for each, which GL ignores.
    viewProjectionUniform_ = meshProgram_->uniform("uViewProjection");
    cameraPositionUniform_ = meshProgram_->uniform("uCameraPosition");
    fogColorUniform_ = meshProgram_->uniform("uFogColor");
    fogRangeUniform_ = meshProgram_->uniform("uFogRange");
    for (std::size_t p = 0; p < kPrimitiveCount; ++p) {
        meshes_[p] = std::make_unique<GlMesh>(PrimitiveMesh::build(static_cast<Primitive>(p)));
        for (bool mirrored : {false, true}) {
            // The flag counts as 0 or 1, so primitive 2 gets batch 4 for plain copies and 5 for
            // mirrored ones. The scene's mesh lists are indexed the same way.
            batches_[2 * p + mirrored] = std::make_unique<GlInstanceBatch>(*meshes_[p], mirrored);
        }
    }
    // Particles have batches of their own but share these meshes, so the meshes must be filled in
    // first.
    particles_ = std::make_unique<GlParticles>(meshes_);
    screenQuads_ = std::make_unique<GlScreenQuads>();
    sky_ = std::make_unique<GlSky>();
    frame_ = std::make_unique<GlMultisampleTarget>(chosenSamples(samples, rendererName));
}

// Members are destroyed in reverse order of declaration, so the batches and particles go before
// the meshes whose buffers they use. The context must still be current for their GL deletes.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::ready() const {
    // The context test comes first because the pointers after it are null without one.
    return hasContext_ && meshProgram_->valid() && screenQuads_->ready() && sky_->ready();
}

void GlRenderer::render(const SceneDrawList& scene, Vec2 drawableSize, const DrawList* drawList) {
    if (!hasContext_) return;
    // Fractions are cut off. The size is stored even when it is zero, which makes saveScreenshot
    // refuse while the window is minimised.
    frameWidth_ = static_cast<int>(drawableSize.x);
    frameHeight_ = static_cast<int>(drawableSize.y);
    if (frameWidth_ <= 0 || frameHeight_ <= 0) return;  // minimised
    // When this is false the window's frame is bound and the same drawing goes straight to it.
    const bool multisampled = frame_->bind(frameWidth_, frameHeight_);
    glViewport(0, 0, frameWidth_, frameHeight_);
    drawCalls_ = drawScene(scene);
    // The interface is drawn before the resolve so that its edges are smoothed too.
    if (drawList) drawCalls_ += screenQuads_->draw(*drawList, drawableSize);
    if (multisampled) frame_->resolve();
}

int GlRenderer::multisamples() const {
    return hasContext_ ? frame_->samples() : 0;
}

// Draws into whichever framebuffer is bound, with the viewport already set by the caller, and
// returns the number of draw calls. It does not touch the stored frame size or call count, so
// pictures can use it between frames.
int GlRenderer::drawScene(const SceneDrawList& scene) {
    const Color& background = scene.background;
    glClearColor(background.x, background.y, background.z, background.w);
    // A depth clear obeys the write mask, so writes must be on before it.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The clear has already happened, so a scene without a camera still shows its background
    // colour.
    if (!scene.hasCamera || !meshProgram_->valid()) return 0;
    int calls = scene.hasSky ? sky_->draw(scene.viewProjection, scene.background, scene.skyTop) : 0;

    meshProgram_->use();
    glUniformMatrix4fv(viewProjectionUniform_, 1, GL_FALSE, &scene.viewProjection[0][0]);
    glUniform3f(cameraPositionUniform_, scene.cameraPosition.x, scene.cameraPosition.y,
                scene.cameraPosition.z);
    // Fog takes the background colour, so far surfaces blend into the horizon.
    glUniform3f(fogColorUniform_, background.x, background.y, background.z);
    glUniform2f(fogRangeUniform_, scene.fogStart, scene.fogEnd);
    // Set on each call, after the sky pass, rather than relied on from an earlier frame.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    for (std::size_t i = 0; i < batches_.size(); ++i) calls += batches_[i]->draw(scene.meshes[i]);
    calls += drawShadows(scene.shadows);
    calls += particles_->draw(scene.particles);
    // Unbinding keeps later attribute setup from changing the last batch's vertex array.
    glBindVertexArray(0);
    return calls;
}

// Draws the ground spots blended, with the mesh program still bound from drawScene. It runs after
// the opaque meshes so that the depth test can hide spots behind them.
int GlRenderer::drawShadows(const std::vector<MeshInstance>& shadows) {
    if (shadows.empty()) return 0;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Spots lie on the ground: drawn over it, never hiding one another or what stands on them.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the spots slightly toward the viewer in depth; lying level with the ground, they would
    // otherwise fail or flicker under GL_LESS.
    glPolygonOffset(-1.0f, -1.0f);
    // The plane's unmirrored batch may already have drawn this frame; that is fine, as each draw
    // gives it a new store.
    const int calls = batches_[2 * static_cast<std::size_t>(Primitive::Plane)]->draw(shadows);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return calls;
}

// Uses a temporary single-sampled framebuffer, made and deleted within the call. The draw count is
// dropped, so drawCalls keeps describing the window's frame.
void GlRenderer::renderPicture(const SceneDrawList& scene, int size, TextureImage& image) {
    // Raised on every path, so the fallback pixel and a failed picture count as new contents too.
    image.version += 1;
    if (!hasContext_ || size <= 0) {
        image.width = image.height = 1;
        image.rgba.assign(4, 0);
        return;
    }
    GLuint framebuffer = 0;
    GLuint buffers[2] = {0, 0};
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);

    image.width = image.height = size;
    // Zero-filled first, so an incomplete framebuffer leaves a fully clear picture of the asked
    // size. A side of 64 takes 16384 bytes; the casts make the product in size_t rather than int.
    image.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, size, size);
        drawScene(scene);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    } else {
        Log::error("Cannot draw a model picture: the offscreen frame is incomplete");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(2, buffers);
    glDeleteFramebuffers(1, &framebuffer);
    // Puts the window's viewport back. Before the first frame this is 0x0, which does no harm
    // because render sets its own.
    glViewport(0, 0, frameWidth_, frameHeight_);
}

// Gives the painter a callback that draws one list into one image; the painter supplies the lists,
// sizes and images. The callback holds this renderer, so it must not be run after the renderer is
// gone.
void GlRenderer::renderModelPictures(ScenePainter& scene) {
    scene.bakeModelPictures([this](const SceneDrawList& model, int size, TextureImage& image) {
        renderPicture(model, size, image);
    });
}

// Reads the window's frame, which render leaves bound after the resolve. It has to run before the
// frame is presented, as the contents may be lost then.
bool GlRenderer::saveScreenshot(const std::string& path) {
    if (!hasContext_ || frameWidth_ <= 0 || frameHeight_ <= 0) {
        Log::error("Cannot save screenshot '" + path + "': no frame has been rendered");
        return false;
    }
    const auto width = static_cast<std::size_t>(frameWidth_);
    const auto height = static_cast<std::size_t>(frameHeight_);
    readback_.resize(width * height * 4);
    // Rows are packed without padding, which the index sums below assume.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frameWidth_, frameHeight_, GL_RGBA, GL_UNSIGNED_BYTE, readback_.data());

    // GL's first row is the bottom one; the file's is the top. The frame is opaque, so drop alpha.
    image_.resize(width * height * 3);
    for (std::size_t y = 0; y < height; ++y) {
        // With 3 rows, file row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
        const std::uint8_t* from = &readback_[(height - 1 - y) * width * 4];
        std::uint8_t* to = &image_[y * width * 3];
        for (std::size_t x = 0; x < width; ++x) {
            to[3 * x] = from[4 * x];
            to[3 * x + 1] = from[4 * x + 1];
            to[3 * x + 2] = from[4 * x + 2];
        }
    }
    // The last argument is the bytes from one row to the next: three a pixel, with no padding.
    if (!stbi_write_png(path.c_str(), frameWidth_, frameHeight_, 3, image_.data(),
                        frameWidth_ * 3)) {
        Log::error("Cannot write screenshot '" + path + "'");
        return false;
    }
    return true;
}

}  // namespace engine

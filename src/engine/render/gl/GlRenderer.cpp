#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "engine/services/Log.h"

namespace engine {

namespace {

constexpr const char* kMeshVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec4 aTexturePlacement;
layout(location = 11) in float aPattern;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
flat out float vPattern;
void main() {
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
    vNormal = aNormalMatrix * aNormal;
    vColor = aColor;
    vUv = (aPosition.xz + 0.5) * aTexturePlacement.xy + aTexturePlacement.zw;
    vPattern = aPattern;
}
)";

// Lit from above, a little to the right and from behind the usual camera, so that the top, sides
// and front of a box facing the camera all read as different shades. Patterns (1 stripes across
// v, 2 a checker) darken every other cell.
constexpr const char* kMeshFragmentShader = R"(
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
flat in float vPattern;
out vec4 fragColor;
const vec3 kTowardLight = normalize(vec3(0.3, 0.9, -0.4));
const float kAmbient = 0.45;
const float kDiffuse = 0.55;
const float kPatternShade = 0.7;
float patternCell() {
    if (vPattern > 1.5) return mod(floor(vUv.x) + floor(vUv.y), 2.0);
    if (vPattern > 0.5) return step(0.5, fract(vUv.y));
    return 0.0;
}
void main() {
    float light = kAmbient + kDiffuse * max(dot(normalize(vNormal), kTowardLight), 0.0);
    light *= mix(1.0, kPatternShade, patternCell());
    fragColor = vec4(vColor.rgb * light, vColor.a);
}
)";

}  // namespace

GlRenderer::GlRenderer() {
    hasContext_ = epoxy_gl_version() > 0;
    if (!hasContext_) {
        Log::error("GlRenderer needs a current GL context; nothing will be drawn");
        return;
    }
    Log::info(std::string("Rendering with ") +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    meshProgram_ = std::make_unique<GlProgram>("mesh", kMeshVertexShader, kMeshFragmentShader);
    viewProjectionUniform_ = meshProgram_->uniform("uViewProjection");
    for (std::size_t p = 0; p < kPrimitiveCount; ++p) {
        meshes_[p] = std::make_unique<GlMesh>(PrimitiveMesh::build(static_cast<Primitive>(p)));
        for (bool mirrored : {false, true}) {
            batches_[2 * p + mirrored] = std::make_unique<GlInstanceBatch>(*meshes_[p], mirrored);
        }
    }
    particles_ = std::make_unique<GlParticles>(meshes_);
    screenQuads_ = std::make_unique<GlScreenQuads>();
}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::ready() const {
    return hasContext_ && meshProgram_->valid() && screenQuads_->ready();
}

void GlRenderer::render(const SceneDrawList& scene, Vec2 drawableSize, const DrawList* drawList) {
    if (!hasContext_) return;
    frameWidth_ = static_cast<int>(drawableSize.x);
    frameHeight_ = static_cast<int>(drawableSize.y);
    if (frameWidth_ <= 0 || frameHeight_ <= 0) return;  // minimised
    glViewport(0, 0, frameWidth_, frameHeight_);
    drawScene(scene);
    if (drawList) screenQuads_->draw(*drawList, drawableSize);
}

void GlRenderer::drawScene(const SceneDrawList& scene) {
    const Color& background = scene.background;
    glClearColor(background.x, background.y, background.z, background.w);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!scene.hasCamera || !meshProgram_->valid()) return;

    meshProgram_->use();
    glUniformMatrix4fv(viewProjectionUniform_, 1, GL_FALSE, &scene.viewProjection[0][0]);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    for (std::size_t i = 0; i < batches_.size(); ++i) batches_[i]->draw(scene.meshes[i]);
    particles_->draw(scene.particles);
    glBindVertexArray(0);
}

void GlRenderer::renderPicture(const SceneDrawList& scene, int size, TextureImage& image) {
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
    glViewport(0, 0, frameWidth_, frameHeight_);
}

void GlRenderer::renderModelPictures(ScenePainter& scene) {
    scene.bakeModelPictures([this](const SceneDrawList& model, int size, TextureImage& image) {
        renderPicture(model, size, image);
    });
}

bool GlRenderer::saveScreenshot(const std::string& path) {
    if (!hasContext_ || frameWidth_ <= 0 || frameHeight_ <= 0) {
        Log::error("Cannot save screenshot '" + path + "': no frame has been rendered");
        return false;
    }
    const auto width = static_cast<std::size_t>(frameWidth_);
    const auto height = static_cast<std::size_t>(frameHeight_);
    readback_.resize(width * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frameWidth_, frameHeight_, GL_RGBA, GL_UNSIGNED_BYTE, readback_.data());

    // GL's first row is the bottom one; the file's is the top. The frame is opaque, so drop alpha.
    image_.resize(width * height * 3);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* from = &readback_[(height - 1 - y) * width * 4];
        std::uint8_t* to = &image_[y * width * 3];
        for (std::size_t x = 0; x < width; ++x) {
            to[3 * x] = from[4 * x];
            to[3 * x + 1] = from[4 * x + 1];
            to[3 * x + 2] = from[4 * x + 2];
        }
    }
    if (!stbi_write_png(path.c_str(), frameWidth_, frameHeight_, 3, image_.data(),
                        frameWidth_ * 3)) {
        Log::error("Cannot write screenshot '" + path + "'");
        return false;
    }
    return true;
}

}  // namespace engine

/*
 * Expands a list of quads into one vertex stream and draws it with one call per run of neighbours
 * that share a GL texture. Each draw syncs the texture cache first, because the later lookups by
 * index read what that sync built. The quads then become triangles on the CPU, go to a single
 * buffer, and are drawn in list order, which blending depends on.
 */
#include "engine/render/gl/GlScreenQuads.h"

#include "engine/render/gl/GlApi.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/services/Log.h"

namespace engine {

namespace {

// Two triangles without an index buffer, so quad i owns vertices 6i to 6i + 5.
constexpr int kVerticesPerQuad = 6;
constexpr std::size_t kInitialQuads = 256;

// Positions are in pixels with y up: on a screen 1080 wide, x = 0 maps to -1, 540 to 0 and 1080 to
// 1.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vTexCoord;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
    vTexCoord = aTexCoord;
    vColor = aColor;
}
)";

constexpr const char* kFragmentShader = R"(
in vec2 vTexCoord;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vTexCoord) * vColor;
}
)";

// With a buffer bound, GL reads the attribute "pointer" as a byte offset into that buffer.
const void* byteOffset(std::size_t offset) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset));
}

}  // namespace

GlScreenQuads::GlScreenQuads() : program_("screen quads", kVertexShader, kFragmentShader) {
    vertices_.reserve(kInitialQuads * kVerticesPerQuad);
    screenSizeUniform_ = program_.uniform("uScreenSize");
    // glUniform1i writes to the program in use, so this must come first. The sampler stays on unit
    // 0, the unit draw activates.
    program_.use();
    glUniform1i(program_.uniform("uTexture"), 0);

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vertexArray_);
    // Each attribute call records the buffer bound at that moment in the vertex array, so both
    // must be bound before the attributes are described.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto attribute = [](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              byteOffset(offset));
    };
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, texCoord));
    attribute(2, 4, offsetof(Vertex, color));
    glBindVertexArray(0);
}

GlScreenQuads::~GlScreenQuads() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

int GlScreenQuads::draw(const DrawList& list, Vec2 screenSize) {
    // Runs even when no quad follows, so images that left the list are still released.
    textures_.sync(list.textures);
    if (list.quads.empty() || !ready()) return 0;

    vertices_.clear();
    for (const ScreenQuad& quad : list.quads) appendQuad(quad);

    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // The size never shrinks. Passing null asks for fresh storage, so the driver need not wait for
    // draws still reading the old contents; only the used part is then filled.
    bufferCapacity_ = std::max(bufferCapacity_, vertices_.capacity());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferCapacity_ * sizeof(Vertex)),
                 nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());

    program_.use();
    glUniform2f(screenSizeUniform_, screenSize.x, screenSize.y);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Runs compare GL textures, not list indices, so different indices that fall back to white
    // still merge. Textures A A B A give three calls: quads 0-1, 2 and 3.
    std::size_t runStart = 0;
    unsigned runTexture = textures_.texture(textureIndex(list.quads[0], list));
    int calls = 1;
    for (std::size_t i = 1; i < list.quads.size(); ++i) {
        const unsigned texture = textures_.texture(textureIndex(list.quads[i], list));
        if (texture == runTexture) continue;
        drawRun(runTexture, runStart, i - runStart);
        runStart = i;
        runTexture = texture;
        ++calls;
    }
    // No texture change closes the last run, so it is drawn here.
    drawRun(runTexture, runStart, list.quads.size() - runStart);
    glDisable(GL_BLEND);
    return calls;
}

int GlScreenQuads::textureIndex(const ScreenQuad& quad, const DrawList& list) {
    // Negative means plain colour and passes through; testing it first keeps the cast from turning
    // it into a huge index.
    if (quad.texture < 0 || static_cast<std::size_t>(quad.texture) < list.textures.size()) {
        return quad.texture;
    }
    if (!warnedBadTexture_) {
        Log::warning("Screen quad names texture " + std::to_string(quad.texture) + " of " +
                     std::to_string(list.textures.size()) + "; drawing it as plain colour");
        warnedBadTexture_ = true;
    }
    return -1;
}

void GlScreenQuads::appendQuad(const ScreenQuad& quad) {
    // Picture rows run bottom-up (row 0 is v = 0), as GL samples them.
    const Vertex bottomLeft{quad.corner(false, false), quad.uvMin, quad.color};
    const Vertex bottomRight{quad.corner(true, false), {quad.uvMax.x, quad.uvMin.y}, quad.color};
    const Vertex topRight{quad.corner(true, true), quad.uvMax, quad.color};
    const Vertex topLeft{quad.corner(false, true), {quad.uvMin.x, quad.uvMax.y}, quad.color};
    // The triangles share the diagonal from bottom left to top right.
    vertices_.insert(vertices_.end(),
                     {bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft});
}

void GlScreenQuads::drawRun(unsigned texture, std::size_t firstQuad, std::size_t quadCount) const {
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(firstQuad * kVerticesPerQuad),
                 static_cast<GLsizei>(quadCount * kVerticesPerQuad));
}

}  // namespace engine

/*
 * Draws many copies of one mesh by pairing its static vertex buffer with a buffer of per-copy data
 * that is refilled on each draw. The constructor records both layouts in a vertex array once, so
 * draw only has to bind it, upload and issue one call. The mesh buffer is referenced rather than
 * copied, and the program, blending and depth state are the caller's to set beforehand.
 */
#include "engine/render/gl/GlInstanceBatch.h"

#include "engine/render/gl/GlApi.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine {

namespace {

// Attribute locations shared with the mesh shader.
constexpr GLuint kPosition = 0;
constexpr GLuint kNormal = 1;
// A matrix takes one location a column, so the model fills 2 to 5 and the normal matrix 6 to 8,
// which puts the colour at 9.
constexpr GLuint kModel = 2;         // four columns
constexpr GLuint kNormalMatrix = 6;  // three columns
constexpr GLuint kColor = 9;
constexpr GLuint kTexturePlacement = 10;
constexpr GLuint kPattern = 11;
constexpr GLuint kPatternColor = 12;

// Capacity starts at zero, where doubling alone would never grow it.
constexpr std::size_t kInitialCapacity = 64;

const void* byteOffset(std::size_t offset) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset));
}

// Describes one float attribute that advances once a copy instead of once a vertex. The pointer
// call captures the buffer bound to GL_ARRAY_BUFFER at that moment, so the instance buffer must be
// bound first.
void instanceAttribute(GLuint location, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          byteOffset(offset));
    glVertexAttribDivisor(location, 1);
}

}  // namespace

GlInstanceBatch::GlInstanceBatch(const GlMesh& mesh, bool mirrored)
    : vertexCount_(mesh.vertexCount()), mirrored_(mirrored) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &instanceBuffer_);
    bindAttributes(mesh.buffer());
}

GlInstanceBatch::~GlInstanceBatch() {
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

// Each group of attributes is set while its own buffer is bound: position and normal from the
// mesh, the rest from the instances. The instance buffer has no storage yet, which is fine because
// the vertex array remembers the buffer object, and draw later gives that same object its storage.
void GlInstanceBatch::bindAttributes(unsigned meshBuffer) {
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, meshBuffer);
    const GLsizei vertexStride = 2 * sizeof(Vec3);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, vertexStride, byteOffset(0));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, vertexStride, byteOffset(sizeof(Vec3)));

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint column = 0; column < 4; ++column) {
        instanceAttribute(kModel + column, 4,
                          offsetof(MeshInstance, model) + column * sizeof(Vec4));
    }
    for (GLuint column = 0; column < 3; ++column) {
        instanceAttribute(kNormalMatrix + column, 3,
                          offsetof(MeshInstance, normalMatrix) + column * sizeof(Vec3));
    }
    instanceAttribute(kColor, 4, offsetof(MeshInstance, color));
    instanceAttribute(kTexturePlacement, 4, offsetof(MeshInstance, texturePlacement));
    instanceAttribute(kPattern, 1, offsetof(MeshInstance, pattern));
    instanceAttribute(kPatternColor, 4, offsetof(MeshInstance, patternColor));
    glBindVertexArray(0);
}

int GlInstanceBatch::draw(const std::vector<MeshInstance>& instances) {
    if (instances.empty()) return 0;
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Grows by at least double to keep reallocations of a new size rare: from 64, a need for 65
    // gives 128, and a need for 300 gives 300.
    if (instances.size() > bufferCapacity_) {
        bufferCapacity_ = std::max({instances.size(), bufferCapacity_ * 2, kInitialCapacity});
    }
    // Orphaning the store each frame lets the driver keep drawing last frame's copies meanwhile.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferCapacity_ * sizeof(MeshInstance)),
                 nullptr, GL_STREAM_DRAW);
    // Only the copies in use are uploaded; the rest of the store stays undefined and is not drawn.
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                    instances.data());
    // A mirroring transform reverses the winding, so the front face is flipped to keep back-face
    // culling from removing the outside.
    glFrontFace(mirrored_ ? GL_CCW : GL_CW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, vertexCount_, static_cast<GLsizei>(instances.size()));
    return 1;
}

}  // namespace engine

/*
 * Interleaves a primitive's positions and normals and uploads them once to a static buffer, which
 * instance batches then read by its handle.
 */
#include "engine/render/gl/GlMesh.h"

#include "engine/render/gl/GlApi.h"

#include <vector>

namespace engine {

// The count is of vertices, not of vectors: 36 positions make 72 interleaved entries. Normals are
// read by the same index, so there must be one for each position.
GlMesh::GlMesh(const PrimitiveMesh& mesh) : vertexCount_(static_cast<int>(mesh.positions.size())) {
    std::vector<Vec3> interleaved;
    interleaved.reserve(mesh.positions.size() * 2);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        interleaved.push_back(mesh.positions[i]);
        interleaved.push_back(mesh.normals[i]);
    }
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(Vec3)),
                 interleaved.data(), GL_STATIC_DRAW);
}

GlMesh::~GlMesh() {
    glDeleteBuffers(1, &buffer_);
}

}  // namespace engine

#pragma once

#include "engine/render/PrimitiveMesh.h"

namespace engine {

// One primitive's triangles in a GPU buffer: position then normal, three floats each.
class GlMesh {
public:
    explicit GlMesh(const PrimitiveMesh& mesh);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    unsigned buffer() const { return buffer_; }
    int vertexCount() const { return vertexCount_; }

private:
    unsigned buffer_ = 0;
    int vertexCount_ = 0;
};

}  // namespace engine

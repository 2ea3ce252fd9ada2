#pragma once

#include <vector>

#include "engine/render/MeshInstance.h"
#include "engine/render/gl/GlMesh.h"

namespace engine {

// Draws the copies of one primitive in one instanced draw call. Mirrored copies go in a batch of
// their own, because their triangles wind the other way round.
class GlInstanceBatch {
public:
    GlInstanceBatch(const GlMesh& mesh, bool mirrored);
    ~GlInstanceBatch();
    GlInstanceBatch(const GlInstanceBatch&) = delete;
    GlInstanceBatch& operator=(const GlInstanceBatch&) = delete;

    // Uploads this frame's copies and draws them with the bound program; returns the number of
    // draw calls made (none for no copies).
    int draw(const std::vector<MeshInstance>& instances);

private:
    void bindAttributes(unsigned meshBuffer);

    unsigned vertexArray_ = 0;
    unsigned instanceBuffer_ = 0;
    std::size_t bufferCapacity_ = 0;  // in instances
    int vertexCount_ = 0;
    bool mirrored_ = false;
};

}  // namespace engine

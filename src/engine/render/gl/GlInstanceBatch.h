#pragma once

#include <vector>

#include "engine/render/MeshInstance.h"
#include "engine/render/gl/GlMesh.h"

namespace engine {

// Every copy of one primitive drawn this frame, sent in one instanced draw call. Mirrored copies
// go in a batch of their own, because their triangles wind the other way round.
class GlInstanceBatch {
public:
    GlInstanceBatch(const GlMesh& mesh, bool mirrored);
    ~GlInstanceBatch();
    GlInstanceBatch(const GlInstanceBatch&) = delete;
    GlInstanceBatch& operator=(const GlInstanceBatch&) = delete;

    void clear() { instances_.clear(); }
    void add(const MeshInstance& instance) { instances_.push_back(instance); }
    // Uploads this frame's copies and draws them with the bound program.
    void draw();

private:
    void bindAttributes(unsigned meshBuffer);

    std::vector<MeshInstance> instances_;
    unsigned vertexArray_ = 0;
    unsigned instanceBuffer_ = 0;
    std::size_t bufferCapacity_ = 0;  // in instances
    int vertexCount_ = 0;
    bool mirrored_ = false;
};

}  // namespace engine

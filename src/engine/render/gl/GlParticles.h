#pragma once

#include <array>
#include <memory>

#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlInstanceBatch.h"
#include "engine/render/gl/GlMesh.h"

namespace engine {

// Draws the scene's live particles as small lit primitives, blended over the opaque scene so that
// their colours can fade out.
class GlParticles {
public:
    static constexpr std::size_t kPrimitiveCount = kPrimitiveNames.size();

    // The meshes must outlive this.
    explicit GlParticles(const std::array<std::unique_ptr<GlMesh>, kPrimitiveCount>& meshes);

    // After the opaque scene, with the mesh program bound and its view set; one list per shape.
    // Returns the number of draw calls made.
    int draw(const std::array<std::vector<MeshInstance>, kPrimitiveCount>& particles);

private:
    std::array<std::unique_ptr<GlInstanceBatch>, kPrimitiveCount> batches_;
};

}  // namespace engine

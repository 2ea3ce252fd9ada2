#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlInstanceBatch.h"
#include "engine/render/gl/GlMesh.h"

namespace engine {

class ParticleSystem;
class World;

// Draws the live particles of every active particle system as small lit primitives, blended over
// the opaque scene so that their colours can fade out.
class GlParticles {
public:
    static constexpr std::size_t kPrimitiveCount = kPrimitiveNames.size();

    // The meshes must outlive this.
    explicit GlParticles(const std::array<std::unique_ptr<GlMesh>, kPrimitiveCount>& meshes);

    // After the opaque scene, with the mesh program bound and its view set.
    void draw(const World& world);

private:
    void collect(const World& world);

    std::array<std::unique_ptr<GlInstanceBatch>, kPrimitiveCount> batches_;
    std::vector<ParticleSystem*> systems_;
};

}  // namespace engine

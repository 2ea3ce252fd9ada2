/*
 * Draws each shape's particles with its own instanced batch, blended over what is already in the
 * frame. Depth writes are off meanwhile and the test is left as the caller set it, so with it on,
 * solid things still hide particles behind them.
 */
#include "engine/render/gl/GlParticles.h"

#include "engine/render/gl/GlApi.h"

namespace engine {

GlParticles::GlParticles(const std::array<std::unique_ptr<GlMesh>, kPrimitiveCount>& meshes) {
    for (std::size_t p = 0; p < kPrimitiveCount; ++p) {
        batches_[p] = std::make_unique<GlInstanceBatch>(*meshes[p], false);
    }
}

int GlParticles::draw(const std::array<std::vector<MeshInstance>, kPrimitiveCount>& particles) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Unsorted translucent particles must not hide one another.
    glDepthMask(GL_FALSE);
    int calls = 0;
    for (std::size_t p = 0; p < kPrimitiveCount; ++p) calls += batches_[p]->draw(particles[p]);
    // Restored because a later depth clear would otherwise have no effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return calls;
}

}  // namespace engine

#pragma once

#include "engine/core/Math.h"
#include "engine/render/SceneDrawList.h"

namespace engine {

class Camera;

// Turns the current engine's cameras, mesh renderers, blob shadows and world particle systems into
// the scene draw list of this frame. Reads only the rosters of those components; the list's buffers
// are kept, so a steady frame allocates nothing.
class ScenePainter {
public:
    const SceneDrawList& paint(Vec2 screenSize);

private:
    void addMeshes();
    void addShadows();
    void addParticles();

    SceneDrawList list_;
    bool warnedNoCamera_ = false;
};

}  // namespace engine

#pragma once

#include "engine/core/ComponentRoster.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/ModelPicture.h"
#include "engine/render/SceneDrawList.h"

namespace engine {

class Camera;

// Turns the current engine's cameras, mesh renderers, blob shadows and world particle systems into
// the scene draw list of this frame. Reads only the rosters of those components; the list's buffers
// are kept, so a steady frame allocates nothing.
class ScenePainter {
public:
    const SceneDrawList& paint(Vec2 screenSize);

    // Every mesh under `root`, shown or not, framed from the front three-quarters over a clear
    // background, for a square picture.
    const SceneDrawList& paintModel(const GameObject& root);

    // Hands each model picture not yet rendered to `render(list, size, image)` once; the renderer
    // fills the image. Allocation-free once every picture of the scene is done.
    template <class Render>
    void bakeModelPictures(Render render);

private:
    void addMeshes();
    void addShadows();
    void addParticles();
    void addModelMeshes(const GameObject& object, const Mat4& rootToWorldInverse);
    void frameModel();

    SceneDrawList list_;
    bool warnedNoCamera_ = false;
};

template <class Render>
void ScenePainter::bakeModelPictures(Render render) {
    for (ModelPicture* picture : ComponentRoster<ModelPicture>::all()) {
        const GameObject& object = picture->gameObject();
        if (picture->rendered() || object.isDestroyed() || object.isAsset()) continue;
        render(paintModel(object), picture->size, picture->image);
    }
}

}  // namespace engine

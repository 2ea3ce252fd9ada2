/*
 * Sets once, at start-up, how often the texture repeats along a road piece and along its first two
 * children, from the piece's world length.
 */
#include "game/track/GroundTextureAdjuster.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Log.h"

namespace game {

namespace {

void tile(engine::GameObject& object, const engine::Vec2& tiling) {
    if (auto* renderer = object.getComponent<engine::MeshRenderer>()) {
        renderer->textureTiling = tiling;
    } else {
        engine::Log::warning("GroundTextureAdjuster: '" + object.name() + "' has no renderer");
    }
}

}  // namespace

void GroundTextureAdjuster::Start() {
    const float length = transform().lossyScale().z;
    // A piece 50 units long gets 50 / 10 = 5 repeats and its edges 50 / 5 = 10; the minus sign
    // mirrors the pattern along the length.
    tile(gameObject(), {1.0f, -length / kSurfaceUnitsPerTile});
    if (transform().childCount() < 2) {
        engine::Log::warning("GroundTextureAdjuster: '" + gameObject().name() +
                             "' has fewer than two edge pieces");
    }
    for (std::size_t i = 0; i < 2 && i < transform().childCount(); ++i) {
        tile(transform().child(i)->gameObject(), {1.0f, -length / kEdgeUnitsPerTile});
    }
}

}  // namespace game

#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Stretches the texture of a road or ground piece and of its first two children (the kerbs or
// verges) to the piece's length, so that long and short pieces show marks of the same size.
class GroundTextureAdjuster : public engine::Behaviour {
public:
    static constexpr float kSurfaceUnitsPerTile = 10.0f;
    static constexpr float kEdgeUnitsPerTile = 5.0f;

    void Start() override;
};

}  // namespace game

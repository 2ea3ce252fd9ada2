#pragma once

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshInstance.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// What the 3D pass draws this frame, as plain data: the main camera's view, its sky and fog, and
// every placed copy of each primitive. Built on the CPU (ScenePainter), so a backend never reads
// the world.
struct SceneDrawList {
    static constexpr std::size_t kPrimitiveCount = kPrimitiveNames.size();

    bool hasCamera = false;
    Color background{0.0f, 0.0f, 0.0f, 1.0f};  // the sky at the horizon, and the fog's colour
    Color skyTop{0.0f, 0.0f, 0.0f, 1.0f};      // the sky straight up
    bool hasSky = true;  // false leaves the clear background (a picture of a model)
    Vec3 cameraPosition{0.0f};
    float fogStart = 0.0f;  // world units from the camera; no fog unless fogEnd > fogStart
    float fogEnd = 0.0f;
    Mat4 viewProjection{1.0f};
    // Opaque copies, index 2 * primitive + mirrored (mirrored copies wind the other way round).
    std::array<std::vector<MeshInstance>, 2 * kPrimitiveCount> meshes;
    // Soft ground spots (unit planes, pattern MeshInstance::kSoftSpot), blended over the opaque
    // copies.
    std::vector<MeshInstance> shadows;
    // Live particles of the systems drawn in the world, by shape; blended after the shadows.
    std::array<std::vector<MeshInstance>, kPrimitiveCount> particles;

    bool hasFog() const { return fogEnd > fogStart; }

    void clear() {
        for (auto& list : meshes) list.clear();
        shadows.clear();
        for (auto& list : particles) list.clear();
    }
};

}  // namespace engine

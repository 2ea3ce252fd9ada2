#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace game {

// A stretch of road whose surface texture scrolls, so that it reads as a belt running backward,
// forward, left or right. It shows the movement only; it does not carry the kart.
class Platforms : public engine::Behaviour {
public:
    enum class PlatformTypes : std::int32_t { backward = 0, forward = 1, left = 2, right = 3 };
    static constexpr std::array<const char*, 4> kPlatformTypeNames{"backward", "forward", "left",
                                                                   "right"};
    // A frame longer than this scrolls no further.
    static constexpr float kMaxScrollSeconds = 1.0f;

    PlatformTypes PlatformType = PlatformTypes::backward;
    float speedFactor = 1;
    engine::Material BfMaterial;
    engine::Material LRMaterial;

    // Gives the surface the material and tiling of PlatformType, its texture at the start.
    void SetPlatformMaterial();

    void Start() override;
    void Update() override;

    void reflect(engine::FieldVisitor& v) override;

private:
    bool runsAlongRoad() const;
    bool runsAcrossRoad() const;

    engine::Ref<engine::MeshRenderer> surface_;
};

}  // namespace game

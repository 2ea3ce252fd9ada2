#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace game {

// The large volume a lightning bullet opens at its first hit: it collects the targets around the
// bullet so that the bullet can turn toward the nearest one.
class RicochetArea : public engine::Behaviour {
public:
    // Room for the targets of a crowded stretch: made with the area (a pooled bullet's is made at
    // the pool's start), not at its first hit in the middle of a run.
    static constexpr std::size_t kExpectedPoints = 16;

    RicochetArea() { ricochetPoints.reserve(kExpectedPoints); }
    RicochetArea(const RicochetArea& other)
        : engine::Behaviour(other), ricochetPoints(other.ricochetPoints) {
        ricochetPoints.reserve(kExpectedPoints);
    }

    // The candidate targets in order of arrival, without duplicates.
    std::vector<engine::Ref<engine::GameObject>> ricochetPoints;

    // World position of the collected target nearest to the area, the earlier one on a tie; the
    // zero vector when nothing that is still there was collected.
    engine::Vec3 FindClosest() const;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool collected(const engine::GameObject& object) const;
    bool isRedirectTarget(const engine::GameObject& object) const;
};

}  // namespace game

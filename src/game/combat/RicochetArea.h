#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReservedVector.h"

namespace game {

// The large volume a lightning bullet opens at its first hit: it collects the targets around the
// bullet so that the bullet can turn toward the nearest one.
class RicochetArea : public engine::Behaviour {
public:
    // Room for the targets of a crowded stretch.
    static constexpr std::size_t kExpectedPoints = 16;

    // The candidate targets in order of arrival, without duplicates.
    engine::ReservedVector<engine::Ref<engine::GameObject>, kExpectedPoints> ricochetPoints;

    // World position of the collected target nearest to the area, the earlier one on a tie; the
    // zero vector when nothing that is still there was collected.
    engine::Vec3 FindClosest() const;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool collected(const engine::GameObject& object) const;
    bool isRedirectTarget(const engine::GameObject& object) const;
};

}  // namespace game

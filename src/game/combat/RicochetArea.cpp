/*
 * Gathers possible next targets for a bullet as they enter the volume, then picks the nearest on
 * request. OnTriggerEnter filters and stores, while FindClosest only reads, so its answer covers
 * what has entered so far.
 */
#include "game/combat/RicochetArea.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/services/Log.h"
#include "game/combat/BulletBehaviour.h"
#include "game/core/IDamageable.h"

namespace game {

engine::Vec3 RicochetArea::FindClosest() const {
    const engine::Vec3 center = transform().position();
    const engine::GameObject* closest = nullptr;
    float closestDistance = 0;
    for (const auto& point : ricochetPoints) {
        const engine::GameObject* object = point.get();
        if (!object) continue;  // destroyed since it was collected
        const float distance = glm::distance(object->transform().position(), center);
        // The null test lets the first live target in whatever its distance; the starting 0 would
        // otherwise beat them all.
        if (!closest || distance < closestDistance) {
            closest = object;
            closestDistance = distance;
        }
    }
    return closest ? closest->transform().position() : engine::Vec3(0.0f);
}

void RicochetArea::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    // Checked first so that an object entering again, or through a second collider, is stored once
    // and skips the component lookups below.
    if (collected(object)) return;
    if (isRedirectTarget(object) || object.compareTag("Barricade") || object.compareTag("Cone")) {
        ricochetPoints.emplace_back(&object);
    }
}

bool RicochetArea::collected(const engine::GameObject& object) const {
    return std::any_of(ricochetPoints.begin(), ricochetPoints.end(),
                       [&object](const auto& point) { return point.get() == &object; });
}

// A damageable target the bullet has not met yet; barricades and cones need no such test, since
// the ones already hit no longer have a volume.
bool RicochetArea::isRedirectTarget(const engine::GameObject& object) const {
    // The Obstacle tag rules an object out even when it can take damage.
    if (!object.getComponent<IDamageable>() || object.compareTag("Obstacle")) return false;
    const BulletBehaviour* bullet = gameObject().getComponentInParent<BulletBehaviour>();
    if (!bullet) {
        engine::Log::warning("RicochetArea: '" + gameObject().name() + "' is not under a bullet");
        // With no bullet there is no record of targets already met, so the object is accepted.
        return true;
    }
    return !bullet->IsIgnored(object);
}

}  // namespace game

#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/IDamageable.h"

namespace engine {
class FieldVisitor;
}

namespace game {

// The burn a Fire hit starts on a target that reacts to fire: for two seconds the target damages
// itself with plain hits every FireHitRate seconds, then its flames fade out. A target holds one
// as a member, adds its fields to its own reflect(), calls Ignite from Hit and Step every frame.
class BurnEffect {
public:
    static constexpr float kDuration = 2.0f;
    static constexpr float kFlameRate = 25.0f;
    static constexpr float kFadeSeconds = 0.1f;

    bool hasFireEffect = false;
    engine::Ref<engine::GameObject> FireParticle;
    float FireDMG = 0;
    float FireDuration = 0;
    // Authored per kind of target: the time that must be exceeded between two ticks.
    float FireHitRate = 0;

    // Starts the burn, or renews it with the damage of the new hit.
    void Ignite(float DMG);
    // One burn step of `self`, the burning target (a component of the object the flames belong
    // to); does nothing while not burning.
    void Step(float frameTime, IDamageable& self);

    // The authored fields, under the names every reacting target uses.
    void reflect(engine::FieldVisitor& v);

private:
    void tick(IDamageable& self);
    void end(IDamageable& self);

    float timer = 0;
    // The id of the flame fade, once a burn has ended: the burning object's instance id.
    int fadeId_ = -1;
};

}  // namespace game

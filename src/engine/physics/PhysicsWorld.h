#pragma once

#include <vector>

#include "engine/core/World.h"

namespace engine {

class Collider;
class Rigidbody;

// Moves bodies and reports contact-enter events between volumes, once per new overlap.
class PhysicsWorld final : public MoveListener {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    // One fixed step: move non-kinematic bodies by velocity × dt, test overlaps, deliver enters.
    void step(float dt);

    void add(Collider& collider);
    void remove(Collider& collider);
    void bodyChanged(Rigidbody& body);
    void colliderChanged(Collider& collider);
    void objectMoved(GameObject& object) override;

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace engine

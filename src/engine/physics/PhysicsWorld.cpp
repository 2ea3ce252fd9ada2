#include "engine/physics/PhysicsWorld.h"

// Placeholder until the contact system lands.

namespace engine {

struct PhysicsWorld::Impl {};

PhysicsWorld::PhysicsWorld(World&) : impl_(new Impl) {}
PhysicsWorld::~PhysicsWorld() {
    delete impl_;
}
void PhysicsWorld::step(float) {}
void PhysicsWorld::add(Collider&) {}
void PhysicsWorld::remove(Collider&) {}
void PhysicsWorld::bodyChanged(Rigidbody&) {}
void PhysicsWorld::colliderChanged(Collider&) {}
void PhysicsWorld::objectMoved(GameObject&) {}

}  // namespace engine

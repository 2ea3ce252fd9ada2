/*
 * Registers the box, the sphere and the rigid body in the shared component type table under their
 * type names.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void registerPhysicsComponents() {
    ComponentTypes& types = ComponentTypes::instance();
    types.add<BoxCollider>("BoxCollider");
    types.add<SphereCollider>("SphereCollider");
    types.add<Rigidbody>("Rigidbody");
}

}  // namespace engine

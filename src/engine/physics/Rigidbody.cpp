#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/physics/Collider.h"

namespace engine {

void Rigidbody::reflect(FieldVisitor& v) {
    v.field("velocity", velocity);
    v.field("isKinematic", isKinematic);
}

void Rigidbody::onAttach() {
    if (!gameObject().isAsset()) Engine::current().physics().add(*this);
    rebindVolumesBelow(gameObject());
}

void Rigidbody::onDetach() {
    Engine::current().physics().remove(*this);
    // Only a body removed on its own leaves volumes behind. Otherwise its object goes with it,
    // and during teardown the objects around it may already be freed.
    if (isDestroyed() && !gameObject().isDestroyed()) rebindVolumesBelow(gameObject());
}

void Rigidbody::rebindVolumesBelow(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (auto* volume = dynamic_cast<Collider*>(component.get())) volume->findBody();
    }
    for (const Transform* child : object.transform().children()) {
        rebindVolumesBelow(child->gameObject());
    }
}

}  // namespace engine

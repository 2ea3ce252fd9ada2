#include "engine/physics/Rigidbody.h"

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::reflect(FieldVisitor& v) {
    v.field("velocity", velocity);
    v.field("isKinematic", isKinematic);
}

void Rigidbody::onAttach() {
    if (!gameObject().isAsset() && gameObject().activeInHierarchy()) context::physics().add(*this);
    // A second body on the same object changes nothing: the volumes keep the first.
    const Rigidbody* first = gameObject().rigidbody();
    if (first && !first->isDestroyed()) return;
    gameObject().setRigidbody(this);
    rebindVolumesBelow(gameObject());
}

void Rigidbody::onDetach() {
    context::physics().remove(*this);
    if (gameObject().rigidbody() == this) gameObject().setRigidbody(nextBodyOnObject());
    // Only a body removed on its own leaves volumes behind. Otherwise its object goes with it,
    // and during teardown the objects around it may already be freed.
    if (isDestroyed() && !gameObject().isDestroyed()) rebindVolumesBelow(gameObject());
}

void Rigidbody::onActiveChanged(bool activeInHierarchy) {
    if (gameObject().isAsset()) return;
    if (activeInHierarchy) {
        context::physics().add(*this);
    } else {
        context::physics().remove(*this);
    }
}

Rigidbody* Rigidbody::nextBodyOnObject() const {
    for (const auto& component : gameObject().components()) {
        auto* body = dynamic_cast<Rigidbody*>(component.get());
        if (body && body != this && !body->isDestroyed()) return body;
    }
    return nullptr;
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

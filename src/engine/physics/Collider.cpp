#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider(const Collider& other)
    : Component(other), center(other.center), enabled_(other.enabled_) {}

Collider::~Collider() = default;

void Collider::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (attached()) Engine::current().physics().colliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().getComponentInParent<Rigidbody>();
}

void Collider::reflect(FieldVisitor& v) {
    v.field("enabled", enabled_);
    v.field("center", center);
}

void Collider::onAttach() {
    gameObject().watchMovement(1);
    Engine::current().physics().add(*this);
}

void Collider::onDetach() {
    gameObject().watchMovement(-1);
    Engine::current().physics().remove(*this);
}

void Collider::onHierarchyChanged() {
    Engine::current().physics().colliderChanged(*this);
}

Bounds BoxCollider::worldBounds() const {
    return {};
}
void BoxCollider::reflect(FieldVisitor& v) {
    Collider::reflect(v);
    v.field("size", size);
}

Bounds SphereCollider::worldBounds() const {
    return {};
}
void SphereCollider::reflect(FieldVisitor& v) {
    Collider::reflect(v);
    v.field("radius", radius);
}

}  // namespace engine

/*
 * Ties a contact volume to the physics world and works out its world-space shape. physicsIndex_ is
 * the link between the two: the world sets it when the volume is added on attach and puts it back
 * to -1 on removal, and while it is negative no change is reported. Switching off, going inactive
 * or changing body is passed on to the world, which calls refreshShape when it places the volume.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// physicsIndex_ stays at -1, so the copy is unregistered until its own onAttach; sharing the index
// would let one volume's removal free the other's slot.
Collider::Collider(const Collider& other)
    : Component(other), center(other.center), enabled_(other.enabled_) {}

Collider::~Collider() = default;

void Collider::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (physicsIndex_ < 0) return;
    if (enabled) {
        context::physics().colliderChanged(*this);
    } else {
        context::physics().colliderSilenced(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    return body_.get();
}

void Collider::reflect(FieldVisitor& v) {
    v.field("enabled", enabled_);
    v.field("center", center);
}

void Collider::onAttach() {
    gameObject().watchHierarchy(1);  // a new parent may bring a body
    // Templates never take part in contacts; their copies register themselves.
    if (!gameObject().isAsset()) {
        // Undone in onDetach under the same condition, there read from physicsIndex_, so the watch
        // count balances for templates too.
        gameObject().watchMovement(1);
        context::physics().add(*this);
    }
    findBody();
}

void Collider::onDetach() {
    gameObject().watchHierarchy(-1);
    if (physicsIndex_ < 0) return;
    gameObject().watchMovement(-1);
    context::physics().remove(*this);
}

void Collider::onHierarchyChanged() {
    findBody();
}

void Collider::onActiveChanged(bool activeInHierarchy) {
    // A volume that goes inactive ends its contacts, so it enters afresh once active again.
    if (physicsIndex_ < 0) return;
    if (activeInHierarchy) {
        context::physics().colliderChanged(*this);
    } else {
        context::physics().colliderSilenced(*this);
    }
}

// Walks from the volume's own object upwards, so the nearest body that is not being destroyed
// wins. Gaining or losing a body changes which list the volume belongs in, hence the new placing.
void Collider::findBody() {
    body_.reset();
    for (const Transform* t = &transform(); t; t = t->parent()) {
        Rigidbody* body = t->gameObject().rigidbody();
        if (body && !body->isDestroyed()) {
            body_ = Ref<Rigidbody>(body);
            break;
        }
    }
    if (physicsIndex_ >= 0) context::physics().colliderChanged(*this);
}

WorldShape Collider::worldShape() const {
    WorldShape shape;
    refreshShape(shape);
    return shape;
}

void BoxCollider::refreshShape(WorldShape& shape) const {
    const Transform& t = transform();
    const Vec3 at = t.transformPoint(center);
    const Quat rotation = t.rotation();
    // The magnitude is taken per axis: size (2, 1, 4) under scale (-1, 2, 1) gives half sizes (1,
    // 1, 2).
    const Vec3 halfSize = glm::abs(size * t.lossyScale()) * 0.5f;
    // A moving box seldom turns or changes size: then its axes and reach still hold.
    if (shape.kind == WorldShape::Kind::Box && rotation == shape.rotation &&
        halfSize == shape.halfSize) {
        shape.center = at;
    } else {
        shape = WorldShape::box(at, rotation, halfSize);
    }
}

void BoxCollider::reflect(FieldVisitor& v) {
    Collider::reflect(v);
    v.field("size", size);
}

const char* BoxCollider::shapeProblem() const {
    if (size.x < 0 || size.y < 0 || size.z < 0) return "has a negative size; its magnitude is used";
    return nullptr;
}

void SphereCollider::refreshShape(WorldShape& shape) const {
    const Transform& t = transform();
    const Vec3 scale = glm::abs(t.lossyScale());
    const float largest = std::max(scale.x, std::max(scale.y, scale.z));
    // A sphere stays round under uneven scale: radius 0.5 under scale (1, -3, 2) becomes 1.5.
    shape = WorldShape::sphere(t.transformPoint(center), std::abs(radius) * largest);
}

void SphereCollider::reflect(FieldVisitor& v) {
    Collider::reflect(v);
    v.field("radius", radius);
}

const char* SphereCollider::shapeProblem() const {
    return radius < 0 ? "has a negative radius; its magnitude is used" : nullptr;
}

}  // namespace engine

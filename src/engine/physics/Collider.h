#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class Rigidbody;

// A contact volume (always a trigger): it reports overlaps and never pushes anything. Its centre
// and size are in its object's local units. The broadphase picks up changes to them when the
// object next moves or the volume is switched back on.
class Collider : public Component {
public:
    Collider() = default;
    // A copy takes the fields, not the original's body or its place in the physics world.
    Collider(const Collider& other);
    ~Collider() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // The body this volume belongs to: on its own object or its nearest parent.
    Rigidbody* attachedRigidbody() const;

    Vec3 center{0.0f};

    WorldShape worldShape() const;
    Bounds worldBounds() const { return worldShape().bounds(); }
    void reflect(FieldVisitor& v) override;

protected:
    void onAttach() override;
    void onDetach() override;
    void onHierarchyChanged() override;
    void onActiveChanged(bool activeInHierarchy) override;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    // What is wrong with the authored shape, or nullptr.
    virtual const char* shapeProblem() const = 0;
    // Brings `shape`, where the volume was when last placed (or a default shape), up to where it
    // is now, reusing what has not changed.
    virtual void refreshShape(WorldShape& shape) const = 0;
    void findBody();

    bool enabled_ = true;
    std::int32_t physicsIndex_ = -1;
    Ref<Rigidbody> body_;
};

// A box of `size` around `center`, turned and scaled with its object.
class BoxCollider final : public Collider {
public:
    Vec3 size{1.0f};
    void reflect(FieldVisitor& v) override;

private:
    const char* shapeProblem() const override;
    void refreshShape(WorldShape& shape) const override;
};

// A sphere around `center`, its radius scaled by the largest axis of its object's scale.
class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    void reflect(FieldVisitor& v) override;

private:
    const char* shapeProblem() const override;
    void refreshShape(WorldShape& shape) const override;
};

}  // namespace engine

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

    virtual WorldShape worldShape() const = 0;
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
    void findBody();

    bool enabled_ = true;
    std::int32_t physicsIndex_ = -1;
    Ref<Rigidbody> body_;
};

// A box of `size` around `center`, turned and scaled with its object.
class BoxCollider final : public Collider {
public:
    Vec3 size{1.0f};
    WorldShape worldShape() const override;
    void reflect(FieldVisitor& v) override;

private:
    const char* shapeProblem() const override;

    // A moving box seldom turns or changes size: its axes and reach are kept from the last time,
    // with the turn they were worked out for.
    mutable WorldShape lastShape_;
    mutable Quat lastRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool hasLastShape_ = false;
};

// A sphere around `center`, its radius scaled by the largest axis of its object's scale.
class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    WorldShape worldShape() const override;
    void reflect(FieldVisitor& v) override;

private:
    const char* shapeProblem() const override;
};

}  // namespace engine

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

class Rigidbody;

// A contact volume (always a trigger): it reports overlaps and never pushes anything.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // The body this volume belongs to: on its own object or its nearest parent.
    Rigidbody* attachedRigidbody() const;

    Vec3 center{0.0f};

    virtual Bounds worldBounds() const = 0;
    void reflect(FieldVisitor& v) override;

protected:
    void onAttach() override;
    void onDetach() override;
    void onHierarchyChanged() override;

private:
    friend class PhysicsWorld;
    bool enabled_ = true;
    std::int32_t physicsIndex_ = -1;
};

class BoxCollider final : public Collider {
public:
    Vec3 size{1.0f};
    Bounds worldBounds() const override;
    void reflect(FieldVisitor& v) override;
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    Bounds worldBounds() const override;
    void reflect(FieldVisitor& v) override;
};

}  // namespace engine

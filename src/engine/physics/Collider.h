#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    bool overlaps(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
};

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

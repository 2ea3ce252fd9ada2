#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// The placement node of a scene object: local position / rotation / scale under an optional
// parent, with world values derived on demand and cached until something above changes.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }
    void setLocalScale(const Vec3& s);

    Vec3 position() const {
        refreshWorld();
        return worldPosition_;
    }
    Quat rotation() const {
        refreshWorld();
        return worldRotation_;
    }
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    // World scale, exact only when no parent rotates a non-uniformly scaled child.
    Vec3 lossyScale() const {
        refreshWorld();
        return worldScale_;
    }
    const Mat4& localToWorld() const {
        refreshWorld();
        return worldMatrix_;
    }
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;

    Transform* parent() const { return parent_; }
    // Re-parents; keepWorld preserves world position, rotation and (as far as possible) scale.
    void setParent(Transform* parent, bool keepWorld = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    const std::vector<Transform*>& children() const { return children_; }
    // Room for this many children, so a parent that pooled copies come and go under does not
    // grow its list in the middle of a run.
    void reserveChildren(std::size_t count) { children_.reserve(count); }
    // The direct child with this name, or a path of names separated by '/'.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;

private:
    friend class GameObject;
    friend class World;
    // How far the cached world values lag behind: a node whose only change above (or in itself)
    // is a new position keeps its world rotation, scale and the turning part of its matrix.
    // Descendants always lag at least as far as their ancestors, so a walk can stop early.
    enum class Staleness : unsigned char { Fresh, Moved, Changed };
    void markStale(Staleness staleness);
    void markChildrenStale(Staleness staleness);
    // Read on every look at a world value: a fresh node, the usual case, costs no call.
    void refreshWorld() const {
        if (staleness_ != Staleness::Fresh) updateWorld();
    }
    Mat4 localMatrix() const;
    void updateWorld() const;
    void updateWorldPosition() const;
    void detachFromParent();
    // Takes a child out of the list.
    void unlistChild(const Transform& child);
    // Called by a child made fresh: the next move looks at it.
    void noteRefreshedChild(Transform& child) const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};

    mutable Staleness staleness_ = Staleness::Changed;
    // No child lags less than this but the ones listed below, so that a node moved again and
    // again looks only at the children read since: set by a move, which then looks at the listed
    // children, or at all of them once this is Fresh. A child that joins lags the most until it is
    // read.
    mutable Staleness childrenStaleAtLeast_ = Staleness::Fresh;
    // How many of the object's parts must hear of its moves (see GameObject::watchMovement): kept
    // here, beside the staleness a move reads anyway.
    int movementWatchers_ = 0;
    // Up to two children refreshed since the last move (a bullet's shown part and, once open, its
    // ricochet area; the kart's shown model); one more lowers the bound above instead.
    mutable std::array<Transform*, 2> refreshedChildren_{};
    mutable Vec3 worldPosition_{0.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 worldScale_{1.0f};
    mutable Mat4 worldMatrix_{1.0f};
};

}  // namespace engine

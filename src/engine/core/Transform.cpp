#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Placements only ever combine into matrices whose last row is 0 0 0 1, so the product needs
// only their upper three rows.
Mat4 affineProduct(const Mat4& a, const Mat4& b) {
    Mat4 m;
    for (int c = 0; c < 3; ++c) m[c] = a[0] * b[c].x + a[1] * b[c].y + a[2] * b[c].z;
    m[3] = a[0] * b[3].x + a[1] * b[3].y + a[2] * b[3].z + a[3];
    return m;
}
}  // namespace

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markStale(Staleness::Moved);
}

void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    markStale(Staleness::Changed);
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markStale(Staleness::Changed);
}

void Transform::setPosition(const Vec3& p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quat& q) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    // The matrix is affine: undo the translation, then the 3x3 part, instead of a full 4x4 inverse.
    const Mat4& m = localToWorld();
    return glm::inverse(glm::mat3(m)) * (world - Vec3(m[3]));
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent_) {
        // Room for a few from the first child on, so that objects handed along a row of
        // parents during play (a holder briefly has two) do not grow the list.
        if (parent_->children_.capacity() == 0) parent_->children_.reserve(4);
        parent_->children_.push_back(this);
    }
    owner_->onParentChanged();
    if (keepWorld) {
        if (parent_) {
            localPosition_ = parent_->inverseTransformPoint(worldPos);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRot);
            const Vec3 ps = parent_->lossyScale();
            localScale_ =
                Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                     ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    staleness_ = Staleness::Fresh;  // force the walk below to reach every descendant
    markStale(Staleness::Changed);
}

Transform* Transform::find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : node->children_) {
            if (c->owner_->name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(node);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::markStale(Staleness staleness) {
    if (staleness_ >= staleness) return;
    const bool wasFresh = staleness_ == Staleness::Fresh;
    staleness_ = staleness;
    if (wasFresh && movementWatchers_ > 0) owner_->reportMoved();
    // No child lags less but the ones read since the last move, if any: most moves stop here.
    if (childrenStaleAtLeast_ >= staleness && !refreshedChildren_[0]) return;
    markChildrenStale(staleness);
}

void Transform::markChildrenStale(Staleness staleness) {
    const bool onlyListed = childrenStaleAtLeast_ >= staleness;
    const std::array<Transform*, 2> listed = refreshedChildren_;
    // Set first: a child that a move listener refreshes during the walk is listed again.
    childrenStaleAtLeast_ = staleness;
    refreshedChildren_ = {};
    if (onlyListed) {
        for (Transform* c : listed) {
            if (c && c->staleness_ < staleness) c->markStale(staleness);
        }
        return;
    }
    for (Transform* c : children_) {
        if (c->staleness_ < staleness) c->markStale(staleness);
    }
}

void Transform::noteRefreshedChild(Transform& child) const {
    if (childrenStaleAtLeast_ == Staleness::Fresh) return;  // the next move looks at all anyway
    for (Transform*& slot : refreshedChildren_) {
        if (slot == &child) return;
        if (!slot) {
            slot = &child;
            return;
        }
    }
    childrenStaleAtLeast_ = Staleness::Fresh;
}

void Transform::unlistChild(const Transform& child) {
    // Listed at most once (a flush already unlists what it destroys): stop at it rather than
    // look through every sibling, a pool's hundreds above all.
    const auto it = std::find(children_.begin(), children_.end(), &child);
    if (it == children_.end()) return;
    children_.erase(it);
    // Kept packed at the front: an empty first entry means none.
    if (refreshedChildren_[1] == &child) refreshedChildren_[1] = nullptr;
    if (refreshedChildren_[0] == &child) {
        refreshedChildren_[0] = refreshedChildren_[1];
        refreshedChildren_[1] = nullptr;
    }
}

Mat4 Transform::localMatrix() const {
    // Translation, rotation and scale written straight into the columns: no matrix products.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    Mat4 m(1.0f);
    m[0] = Vec4(r[0] * localScale_.x, 0.0f);
    m[1] = Vec4(r[1] * localScale_.y, 0.0f);
    m[2] = Vec4(r[2] * localScale_.z, 0.0f);
    m[3] = Vec4(localPosition_, 1.0f);
    return m;
}

void Transform::updateWorld() const {
    if (staleness_ == Staleness::Moved) {
        updateWorldPosition();
    } else if (parent_) {
        worldMatrix_ = affineProduct(parent_->localToWorld(), localMatrix());
        worldPosition_ = Vec3(worldMatrix_[3]);
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldMatrix_ = localMatrix();
    }
    staleness_ = Staleness::Fresh;
    // No transform is made const: a read is const for its caller, and it keeps this cache.
    if (parent_) parent_->noteRefreshedChild(const_cast<Transform&>(*this));
}

void Transform::updateWorldPosition() const {
    // The same sums as the last column of the full product, so the values are the same to the bit.
    if (parent_) {
        const Mat4& a = parent_->localToWorld();
        const Vec3& p = localPosition_;
        worldMatrix_[3] = a[0] * p.x + a[1] * p.y + a[2] * p.z + a[3];
    } else {
        worldMatrix_[3] = Vec4(localPosition_, 1.0f);
    }
    worldPosition_ = Vec3(worldMatrix_[3]);
}

void Transform::detachFromParent() {
    if (!parent_) return;
    parent_->unlistChild(*this);
    parent_ = nullptr;
}

}  // namespace engine

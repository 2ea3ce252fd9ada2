/*
 * Implements the parts of a scene object that involve its world: attaching components, reporting
 * moves and parent changes, and spreading the active state down the hierarchy. The effective state
 * is cached per object and recomputed whenever its own flag or its parent changes.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Every component hears of the detach before any is freed, since components_ is destroyed only
    // after this body.
    for (auto& component : components_) component->onDetach();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    // The owner is set and the component listed before onAttach(), so the hook can already reach
    // its object and siblings.
    added.owner_ = this;
    components_.push_back(std::move(component));
    if (isDestroyed()) world_->joinedDestroyed_ = true;
    added.onAttach();
    if (Behaviour* b = added.asBehaviour(); b && activeInHierarchy_) world_->queueAwake(*b);
    return added;
}

void GameObject::reportMoved() {
    world_->objectMoved(*this);
}

void GameObject::onParentChanged() {
    world_->parentChanged(*this);
    refreshActiveInHierarchy();
    notifyHierarchyChanged();
}

void GameObject::notifyHierarchyChanged() {
    // The count only spares this object's components; children are visited regardless, as they may
    // have watchers of their own.
    if (hierarchyWatchers_ > 0) {
        for (auto& component : components_) component->onHierarchyChanged();
    }
    for (Transform* child : transform_.children()) child->gameObject().notifyHierarchyChanged();
}

void GameObject::refreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool now = !asset_ && !isDestroyed() && activeSelf_ &&
                     (!parent || parent->gameObject().activeInHierarchy_);
    // An unchanged state ends the walk here. With a child switched off by its own flag, toggling
    // the parent leaves the child false both before and after, so its subtree is skipped.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Indexed because the callbacks may attach components and reallocate the vector; the child
    // loop below does the same for children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        components_[i]->onActiveChanged(now);
        Behaviour* b = components_[i]->asBehaviour();
        if (!b || b->isDestroyed()) continue;
        if (now) {
            world_->activate(*b);
        } else {
            world_->disable(*b);
        }
    }
    for (std::size_t i = 0; i < transform_.childCount(); ++i) {
        transform_.child(i)->gameObject().refreshActiveInHierarchy();
    }
}

}  // namespace engine

#pragma once

#include <cstddef>

#include "engine/core/EngineObject.h"

namespace engine {

class Behaviour;
class FieldVisitor;
class GameObject;
class Transform;

// Something attached to a scene object. Plain components hold data (volumes, meshes); behaviours
// add the lifecycle steps.
class Component : public EngineObject {
public:
    Component() = default;
    // A copy carries the fields but belongs to no object until it is attached.
    Component(const Component& other) : EngineObject(other) {}
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    bool attached() const { return owner_ != nullptr; }
    Transform& transform() const;

    // Lists the authored fields; loaders and copies go through it.
    virtual void reflect(FieldVisitor&) {}

    template <class T>
    T* getComponent() const;

    // The behaviour this is, if it is one, for the paths that ask it of every component (switching
    // objects on and off, contacts, retiring, quitting) without a dynamic cast.
    virtual Behaviour* asBehaviour() { return nullptr; }

protected:
    // After the component joined its object (and before any lifecycle step).
    virtual void onAttach() {}
    // Just before the component is freed.
    virtual void onDetach() {}
    // When its object or an ancestor was re-parented; only while the object is asked to watch
    // its hierarchy for it (GameObject::watchHierarchy).
    virtual void onHierarchyChanged() {}
    // When its object became active or inactive in the hierarchy.
    virtual void onActiveChanged(bool /*activeInHierarchy*/) {}

private:
    friend class GameObject;
    friend class World;
    template <class>
    friend class ComponentRoster;
    GameObject* owner_ = nullptr;
    // Where it stands in the roster of its type, for the types that keep one.
    std::size_t rosterIndex_ = 0;
};

}  // namespace engine

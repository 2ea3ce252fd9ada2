#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/EngineObject.h"
#include "engine/core/Transform.h"

namespace engine {

class Rigidbody;

class World;

// A scene object: name, tag, active flag, placement node and an ordered list of components.
// Objects are owned by their World; keep them only through Ref<GameObject>.
class GameObject final : public EngineObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Template objects loaded from resources: never active, never found, never stepped.
    bool isAsset() const { return asset_; }
    bool survivesSceneLoad() const { return survivesSceneLoad_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        if constexpr (std::is_base_of_v<Behaviour, T>) ref.callbacks_ = Behaviour::callbacksOf<T>();
        attach(std::move(component));
        return ref;
    }
    // For loaders and copies: the component's callback mask must already be set.
    Component& attach(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (c->isDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (c->isDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    // Searches this object, then its descendants depth-first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !asset_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const Transform* child : transform_.children()) {
            if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !asset_) return;
        getComponents(out);
        for (const Transform* child : transform_.children()) {
            child->gameObject().getComponentsInChildren(out, includeInactive);
        }
    }
    // Searches this object, then its ancestors.
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* c = t->gameObject().getComponent<T>()) return c;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The rigid body on this object, kept by the body itself, so that each volume attached finds
    // it without a search (an object may carry thousands of components).
    Rigidbody* rigidbody() const { return rigidbody_; }
    void setRigidbody(Rigidbody* body) { rigidbody_ = body; }

    // Asked by whoever must hear when the object moves (its volumes, so that the broadphase can
    // refresh them): the world's move listeners are then told.
    void watchMovement(int delta) { transform_.movementWatchers_ += delta; }
    // Components that ask to hear when the object's ancestors change; the others are not told.
    void watchHierarchy(int delta) { hierarchyWatchers_ += delta; }

private:
    friend class Transform;
    friend class World;

    void reportMoved();
    void onParentChanged();
    void notifyHierarchyChanged();
    void refreshActiveInHierarchy();

    // What every frame and every teardown reads comes first, beside the destroyed flag, so that
    // it shares a cache line or two; the names come last.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool asset_ = false;
    bool survivesSceneLoad_ = false;
    bool retired_ = false;       // its destroy steps ran: it is freed at the end of the frame
    bool listedAsRoot_ = false;  // in the world's roots, so that a new child never searches them
    int hierarchyWatchers_ = 0;
    World* world_;
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t worldSlot_ = 0;  // where the world keeps it
    Rigidbody* rigidbody_ = nullptr;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
};

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject().activeInHierarchy();
}

template <class T>
T* Component::getComponent() const {
    return owner_ ? owner_->getComponent<T>() : nullptr;
}

}  // namespace engine

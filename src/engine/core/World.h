#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/StepList.h"

namespace engine {

// Told when an object that asked to be watched (GameObject::watchMovement), or an ancestor of it,
// has moved.
class MoveListener {
public:
    virtual ~MoveListener() = default;
    virtual void objectMoved(GameObject& object) = 0;
};

// Owns every scene object and runs the lifecycle steps in the engine's order.
class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    GameObject& createObject(std::string name = "GameObject", Transform* parent = nullptr);
    // A template held in memory: never active, never found, never stepped; copies of it are.
    GameObject& createAsset(std::string name, Transform* parent = nullptr);
    // Deep copy with internal handles remapped to the copy; named "<name>(Clone)".
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);

    // Deferred to the end of the frame; handles read as absent at once.
    void destroy(GameObject& object);
    void destroy(Component& component);
    void dontDestroyOnLoad(GameObject& object);

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (const auto& object : objects_) {
            if (!object || object->isDestroyed() || object->isAsset()) continue;
            if (!includeInactive && !object->activeInHierarchy()) continue;
            if (T* found = object->getComponent<T>()) return found;
        }
        return nullptr;
    }
    template <class T>
    void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& object : objects_) {
            if (!object || object->isDestroyed() || object->isAsset()) continue;
            if (!includeInactive && !object->activeInHierarchy()) continue;
            object->getComponents(out);
        }
    }
    // The first active object with this name, or a '/'-separated path from a root object.
    GameObject* find(std::string_view path);
    const GameObject* find(std::string_view path) const;

    const std::vector<GameObject*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size() - freedSlots_; }

    // Objects built inside a scope are woken together when the outermost scope ends, so that every
    // creation step of a scene runs before the others' enable steps see it half made.
    class BuildScope {
    public:
        explicit BuildScope(World& world);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world_;
        std::size_t start_;
    };

    // Frame steps, in the order the engine calls them.
    void runStarts();
    void runFixedUpdates();
    void runUpdates();
    void runLateUpdates();
    void flushDestroys();
    // Destroys every object that does not survive scene loads.
    void unloadScene();
    void quit();

    // Told in the order they were added. A listener is removed before it goes.
    void addMoveListener(MoveListener& listener) { moveListeners_.push_back(&listener); }
    void removeMoveListener(MoveListener& listener) { std::erase(moveListeners_, &listener); }

    // A part of an original and its counterpart in a copy being made.
    struct Copy {
        const EngineObject* original;
        EngineObject* copy;
    };

private:
    friend class GameObject;
    friend class Behaviour;

    GameObject& makeObject(std::string name, Transform* parent, bool asset);
    // Appends each part copied to `copies` and each component made to `components`.
    GameObject& cloneTree(const GameObject& original, Transform* parent, std::vector<Copy>& copies,
                          std::vector<Component*>& components);
    void queueAwake(Behaviour& behaviour);
    void flushAwakes(std::size_t from);
    void awaken(Behaviour& behaviour);
    void activate(Behaviour& behaviour);
    void enable(Behaviour& behaviour);
    void disable(Behaviour& behaviour);
    void updatesPausedChanged(Behaviour& behaviour);
    void retire(Behaviour& behaviour);
    // Calls action(list) for each per-frame step list the behaviour takes part in.
    template <class Action>
    void forEachStepListOf(const Behaviour& behaviour, Action action) {
        if (behaviour.callbacks_ & Behaviour::kUpdate) action(updates_);
        if (behaviour.callbacks_ & Behaviour::kFixedUpdate) action(fixedUpdates_);
        if (behaviour.callbacks_ & Behaviour::kLateUpdate) action(lateUpdates_);
    }
    void markSubtreeDestroyed(GameObject& object);
    void retireSubtree(GameObject& object);
    void removeDestroyedFromLists();
    void freeRetired();
    void squeezeFreedSlots();
    void parentChanged(GameObject& object);
    void listRoot(GameObject& object);
    void objectMoved(GameObject& object) {
        for (MoveListener* listener : moveListeners_) listener->objectMoved(object);
    }

    // In creation order; an object freed leaves an empty slot until the slots are squeezed out,
    // so that a flush costs what it frees rather than the size of the world.
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::size_t freedSlots_ = 0;
    // The slots of the objects retired in this round of a flush, freed at its end.
    std::vector<std::size_t> freeingSlots_;
    bool rootFreed_ = false;
    // Something joined an object already marked destroyed (a child or a component): the flush
    // must mark the destroyed subtrees again so that it goes with them.
    bool joinedDestroyed_ = false;
    std::vector<GameObject*> roots_;
    std::vector<Behaviour*> awakeQueue_;
    std::vector<Behaviour*> startQueue_;
    std::vector<Behaviour*> starting_;
    StepList updates_;
    StepList fixedUpdates_;
    StepList lateUpdates_;
    std::uint64_t nextWakeOrder_ = 0;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<GameObject*> destroying_;
    std::vector<Component*> destroyingComponents_;
    int buildDepth_ = 0;
    bool tearingDown_ = false;
    std::vector<MoveListener*> moveListeners_;
};

}  // namespace engine

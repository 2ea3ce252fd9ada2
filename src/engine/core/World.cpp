/*
 * Owns the game objects of a world and takes their behaviours from waking through the frame steps
 * to being freed. New and cloned objects go into objects_ in creation order, and their behaviours
 * pass through the awake queue, then enable() puts them in the start queue and the step lists. A
 * destroy only marks and queues; flushDestroys() later runs the closing callbacks, clears the raw
 * pointers from the lists and frees the memory, in that order. Callbacks may create, enable or
 * destroy more while these steps run, so the queues are swapped out or walked by index.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/ComponentTypes.h"
#include "engine/core/FieldVisitor.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

// Points handles that name parts of the original at the matching parts of the copy.
class HandleRemapper final : public FieldVisitor {
public:
    // `copies` sorted by original.
    explicit HandleRemapper(const std::vector<World::Copy>& copies) : copies_(copies) {}

protected:
    // Values that are not handles stay as the cloned component has them.
    void visitBool(const char*, bool&) override {}
    void visitInt(const char*, int&) override {}
    void visitFloat(const char*, float&) override {}
    void visitString(const char*, std::string&) override {}
    void visitVec2(const char*, Vec2&) override {}
    void visitVec3(const char*, Vec3&) override {}
    void visitVec4(const char*, Vec4&) override {}
    void visitEnum(const char*, int&, std::span<const char* const>) override {}
    // A handle to something outside the copied tree finds no match and keeps its target, so a copy
    // still shares outside objects with its original. The cast holds because cloneTree() pairs
    // objects with objects and components with components.
    void visitObjectRef(const char*, Ref<GameObject>& ref) override {
        if (EngineObject* copy = lookup(ref.get()))
            ref = Ref<GameObject>(static_cast<GameObject*>(copy));
    }
    void visitComponentRef(const char*, Ref<Component>& ref, ComponentFilter) override {
        if (EngineObject* copy = lookup(ref.get()))
            ref = Ref<Component>(static_cast<Component*>(copy));
    }
    // Returning true lets the walk enter lists and records, so handles nested in them are remapped
    // too. The count is left alone, which keeps the list at its length.
    bool beginList(const char*, std::size_t&) override { return true; }
    void beginElement(std::size_t) override {}
    void endElement() override {}
    void endList() override {}
    bool beginRecord(const char*) override { return true; }
    void endRecord() override {}

private:
    // Binary search, so the pairs must be sorted by original address. Gives null for a null handle
    // and for an address that is not part of the copied tree.
    EngineObject* lookup(const EngineObject* original) const {
        if (!original) return nullptr;
        const auto it = std::lower_bound(
            copies_.begin(), copies_.end(), original,
            [](const World::Copy& c, const EngineObject* o) { return c.original < o; });
        return it == copies_.end() || it->original != original ? nullptr : it->copy;
    }
    // Held by reference: the vector must outlive the remapper and keep its order meanwhile.
    const std::vector<World::Copy>& copies_;
};

// Reads every behaviour in the list, so it has to run before the destroyed ones are freed. The
// order of those left is kept.
void compact(std::vector<Behaviour*>& list) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [](Behaviour* b) { return b->isDestroyed(); }),
        list.end());
}

}  // namespace

// Room for the objects a busy frame destroys (a broken finish wall and its pieces are a few
// hundred), so that the destroys of a run allocate nothing.
constexpr std::size_t kDestroysAFrame = 1024;

World::World() {
    freeingSlots_.reserve(kDestroysAFrame);
}

// The flag goes up first so that queueAwake() ignores anything activated while the objects go.
// Clearing objects_ here frees them while the step lists and queues still exist; member
// destruction would reach objects_ last, after those were gone.
World::~World() {
    tearingDown_ = true;
    objects_.clear();
}

GameObject& World::createObject(std::string name, Transform* parent) {
    return makeObject(std::move(name), parent, false);
}

GameObject& World::createAsset(std::string name, Transform* parent) {
    return makeObject(std::move(name), parent, true);
}

GameObject& World::makeObject(std::string name, Transform* parent, bool asset) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    object.worldSlot_ = objects_.size() - 1;
    // A child of an asset is an asset too, whichever create call made it.
    object.asset_ = asset || (parent && parent->gameObject().isAsset());
    object.activeInHierarchy_ = !object.asset_;
    if (parent) {
        object.transform().setParent(parent, false);
    } else if (!object.asset_) {
        // An asset without a parent is left out of roots_, so path searches and unloadScene() do
        // not meet it.
        listRoot(object);
    }
    return object;
}

// The scope is declared first and so ends last: Awake runs once the whole tree is built, its
// handles point into the copy and its name is set. Inside a caller's scope it waits for that one
// instead.
GameObject& World::instantiate(const GameObject& original, Transform* parent) {
    BuildScope scope(*this);
    std::vector<Copy> copies;
    std::vector<Component*> components;
    GameObject& copy = cloneTree(original, parent, copies, components);
    // The pairs were added in tree order, and the remapper's search needs them in address order.
    std::sort(copies.begin(), copies.end(),
              [](const Copy& a, const Copy& b) { return a.original < b.original; });
    HandleRemapper remapper(copies);
    for (Component* component : components) component->reflect(remapper);
    copy.setName(original.name() + "(Clone)");
    return copy;
}

GameObject& World::instantiate(const GameObject& original, const Vec3& position,
                               const Quat& rotation, Transform* parent) {
    // This scope raises the build depth to 1 and the one in the inner call to 2. When the inner
    // one ends the depth is still 1, so Awake waits until position and rotation are set.
    BuildScope scope(*this);
    GameObject& copy = instantiate(original, parent);
    copy.transform().setPosition(position);
    copy.transform().setRotation(rotation);
    return copy;
}

// Copies an object before its children, adding to the same two vectors at each level. Handles
// still point at the original's parts when this returns; instantiate() remaps them once all pairs
// are known.
GameObject& World::cloneTree(const GameObject& original, Transform* parent,
                             std::vector<Copy>& copies, std::vector<Component*>& components) {
    objects_.push_back(std::make_unique<GameObject>(*this, original.name()));
    GameObject& copy = *objects_.back();
    copy.worldSlot_ = objects_.size() - 1;
    copies.push_back({&original, &copy});
    copy.tag_ = original.tag_;
    copy.activeSelf_ = original.activeSelf_;
    const Transform& from = original.transform();
    copy.transform().setLocalPosition(from.localPosition());
    copy.transform().setLocalRotation(from.localRotation());
    copy.transform().setLocalScale(from.localScale());
    if (parent) {
        // Taken from the parent and not from the original, so a template copied under a scene
        // object becomes a scene object.
        copy.asset_ = parent->gameObject().isAsset();
        copy.activeInHierarchy_ = false;
        copy.transform().setParent(parent, false);
    } else {
        listRoot(copy);
        copy.activeInHierarchy_ = copy.activeSelf_;
    }
    for (const auto& component : original.components()) {
        if (component->isDestroyed()) continue;
        const ComponentTypes::Info* info = ComponentTypes::instance().find(*component);
        if (!info) {
            // Only this component is left out; the rest of the tree is still copied.
            Log::error("Cannot copy a component of an unregistered type on '" + original.name() +
                       "'");
            continue;
        }
        Component& added = copy.attach(info->clone(*component));
        // Recorded twice for two uses: the pair lets other handles find this component, and the
        // list below names the components whose own handles need remapping.
        copies.push_back({component.get(), &added});
        components.push_back(&added);
    }
    for (const Transform* child : from.children()) {
        // Skips the destroyed child together with everything under it.
        if (child->gameObject().isDestroyed()) continue;
        cloneTree(child->gameObject(), &copy.transform(), copies, components);
    }
    return copy;
}

// The whole subtree is marked at once but only its top is queued. A second destroy of the object,
// or of something beneath it, then returns early.
void World::destroy(GameObject& object) {
    if (object.isDestroyed()) return;
    markSubtreeDestroyed(object);
    destroyQueue_.push_back(&object);
}

void World::destroy(Component& component) {
    if (component.isDestroyed()) return;
    component.markDestroyed();
    componentDestroyQueue_.push_back(&component);
}

// The flag goes on the topmost ancestor because unloadScene() looks at roots only; the whole tree
// of that root survives with it.
void World::dontDestroyOnLoad(GameObject& object) {
    Transform* root = &object.transform();
    while (root->parent()) root = root->parent();
    root->gameObject().survivesSceneLoad_ = true;
}

GameObject* World::find(std::string_view path) {
    return const_cast<GameObject*>(std::as_const(*this).find(path));
}

// A plain name is matched against active objects in creation order. For "Level/Door/Handle" the
// roots named "Level" are tried in turn with "Door/Handle", going on to the next root when one
// lacks that path. Roots need not be active for this.
const GameObject* World::find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    if (slash == std::string_view::npos) {
        for (const auto& object : objects_) {
            if (object && !object->isDestroyed() && object->activeInHierarchy() &&
                object->name() == path) {
                return object.get();
            }
        }
        return nullptr;
    }
    for (GameObject* root : roots_) {
        if (root->isDestroyed() || root->name() != first) continue;
        if (Transform* t = root->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// Remembers where the queue ended when the scope opened. If an Awake step opens a scope while the
// queue holds 3 entries, that scope starts at 3 and leaves the first three to the flush already
// running.
World::BuildScope::BuildScope(World& world) : world_(world), start_(world.awakeQueue_.size()) {
    ++world_.buildDepth_;
}

World::BuildScope::~BuildScope() {
    if (--world_.buildDepth_ == 0) world_.flushAwakes(start_);
}

// Outside any scope the behaviour is woken before this returns. Inside one it waits for the
// outermost scope to end.
void World::queueAwake(Behaviour& behaviour) {
    if (behaviour.awoken_ || tearingDown_) return;
    awakeQueue_.push_back(&behaviour);
    if (buildDepth_ == 0) flushAwakes(awakeQueue_.size() - 1);
}

void World::flushAwakes(std::size_t from) {
    // Steps that build more objects flush their own entries and trim the queue back to this size.
    for (std::size_t i = from; i < awakeQueue_.size(); ++i) {
        Behaviour* b = awakeQueue_[i];
        // A behaviour on an inactive object is dropped from the queue unwoken; activate() queues
        // it again. The awoken_ test also covers one that was queued twice.
        if (!b->isDestroyed() && !b->awoken_ && b->gameObject().activeInHierarchy()) awaken(*b);
    }
    awakeQueue_.resize(from);
}

// awoken_ is set before the callback so that activating the behaviour from its own Awake does not
// queue it again. Awake may also disable, destroy or deactivate it, so all three are checked
// afterwards before enabling.
void World::awaken(Behaviour& b) {
    b.awoken_ = true;
    b.wakeOrder_ = nextWakeOrder_++;
    forEachStepListOf(b, [](StepList& list) { list.wake(); });
    b.Awake();
    if (b.enabled_ && !b.isDestroyed() && b.gameObject().activeInHierarchy()) enable(b);
}

// One that has not woken needs no enable here, because awaken() enables it when it is due.
void World::activate(Behaviour& b) {
    if (!b.awoken_) {
        queueAwake(b);
    } else if (b.enabled_) {
        enable(b);
    }
}

// enableCalled_ keeps OnEnable and OnDisable in pairs, however often the state is set. The
// behaviour is listed before OnEnable runs, so if that callback disables it, disable() finds it in
// the lists and takes it out.
void World::enable(Behaviour& b) {
    if (b.enableCalled_) return;
    b.enableCalled_ = true;
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        startQueue_.push_back(&b);
    }
    forEachStepListOf(b, [this, &b](StepList& list) {
        // Pausing holds back only Update; the fixed and late steps go on.
        if (&list != &updates_ || !b.updatesPaused_) list.add(b);
    });
    b.OnEnable();
}

// A behaviour still waiting for Start stays in the start queue; runStarts() passes over it if it
// is still off by then.
void World::disable(Behaviour& b) {
    if (!b.enableCalled_) return;
    b.enableCalled_ = false;
    forEachStepListOf(b, [&b](StepList& list) { list.remove(b); });
    b.OnDisable();
}

void World::updatesPausedChanged(Behaviour& b) {
    // Only a listed behaviour (enabled, on an active object) has a place in the pass to leave.
    if (!b.enableCalled_ || !(b.callbacks_ & Behaviour::kUpdate)) return;
    if (b.updatesPaused_) {
        updates_.remove(b);
    } else {
        updates_.add(b);
    }
}

// OnDisable comes before OnDestroy, and a behaviour that never woke gets neither. The retire()
// told to each list answers the wake() given in awaken().
void World::retire(Behaviour& b) {
    disable(b);
    if (!b.awoken_) return;
    b.OnDestroy();
    forEachStepListOf(b, [](StepList& list) { list.retire(); });
}

void World::runStarts() {
    // Swapped out so that behaviours enabled by a Start step collect in startQueue_ and wait for
    // the next call, while this loop runs over a list that does not grow.
    starting_.swap(startQueue_);
    startQueue_.clear();
    for (Behaviour* b : starting_) {
        if (b->isDestroyed()) continue;
        b->startQueued_ = false;
        // Switched off before its first frame (a parked pool copy): enabling it queues it again,
        // so it is not looked at every frame meanwhile.
        if (!b->isActiveAndEnabled()) continue;
        // Set before the callback: if Start switches the behaviour off and on again, enable() must
        // not queue a second Start.
        b->started_ = true;
        b->Start();
    }
    starting_.clear();
}

void World::runFixedUpdates() {
    fixedUpdates_.run([](Behaviour& b) { b.FixedUpdate(); });
}

// The list holds behaviours with an Update step that are enabled and not paused; enable(),
// disable() and updatesPausedChanged() keep it so.
void World::runUpdates() {
    updates_.run([](Behaviour& b) { b.Update(); });
}

void World::runLateUpdates() {
    lateUpdates_.run([](Behaviour& b) { b.LateUpdate(); });
}

// Only marks, running no callbacks. The parts stay in memory until a flush frees them.
void World::markSubtreeDestroyed(GameObject& object) {
    object.markDestroyed();
    for (auto& component : object.components_) component->markDestroyed();
    for (Transform* child : object.transform().children())
        markSubtreeDestroyed(child->gameObject());
}

void World::retireSubtree(GameObject& object) {
    // Noted for freeing as it is retired, so that finding what to free reads no object again.
    if (!object.retired_) {
        // A child destroyed before its parent is queued by itself and reached again through the
        // parent. Its slot must be noted once only, or freedSlots_ would count it twice.
        freeingSlots_.push_back(object.worldSlot_);
        rootFreed_ |= !object.transform().parent();
    }
    object.retired_ = true;
    for (auto& component : object.components_) {
        if (Behaviour* b = component->asBehaviour()) retire(*b);
    }
    for (Transform* child : object.transform().children()) retireSubtree(child->gameObject());
}

// These lists hold plain pointers, so this runs after the retire callbacks and before anything is
// freed.
void World::removeDestroyedFromLists() {
    compact(startQueue_);
    updates_.squeeze();
    fixedUpdates_.squeeze();
    lateUpdates_.squeeze();
}

void World::flushDestroys() {
    // OnDisable and OnDestroy may destroy more. Those land in the queues emptied by the swaps and
    // are handled in another round.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        destroying_.swap(destroyQueue_);
        destroyingComponents_.swap(componentDestroyQueue_);
        for (Component* c : destroyingComponents_) {
            if (c->gameObject().isDestroyed()) continue;  // goes with its object below
            if (Behaviour* b = c->asBehaviour()) retire(*b);
        }
        for (GameObject* object : destroying_) {
            // Marked when asked for; marked again once something joined a destroyed object, so
            // that it goes with it.
            if (joinedDestroyed_) markSubtreeDestroyed(*object);
            retireSubtree(*object);
        }
        removeDestroyedFromLists();
        for (Component* c : destroyingComponents_) {
            GameObject& owner = c->gameObject();
            if (owner.isDestroyed()) continue;
            // The component is still owned and alive here; the erase below frees it.
            c->onDetach();
            auto& list = owner.components_;
            list.erase(
                std::remove_if(list.begin(), list.end(),
                               [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                list.end());
        }
        for (GameObject* object : destroying_) {
            if (Transform* parent = object->transform().parent()) {
                // A parent that stays must drop the child from its list before the child is freed.
                // One that is itself destroyed is left alone.
                if (!parent->gameObject().isDestroyed()) parent->unlistChild(object->transform());
            }
        }
        freeRetired();
        // The next round swaps these vectors into the queues, so they have to be empty.
        destroying_.clear();
        destroyingComponents_.clear();
    }
    joinedDestroyed_ = false;  // whatever was destroyed is gone now
}

void World::freeRetired() {
    // Freed one by one in the order they were made: freeing gives back their contact volumes,
    // whose order numbers the next ones and so the order of contacts. The slot numbers are
    // sorted, not the objects, so that sorting a big teardown does not wander over its memory. A
    // scene retired root by root in the order it was built comes in order already.
    if (!std::is_sorted(freeingSlots_.begin(), freeingSlots_.end()))
        std::sort(freeingSlots_.begin(), freeingSlots_.end());
    // Must come before the slots are reset, because the test reads each root object.
    if (rootFreed_) std::erase_if(roots_, [](const GameObject* o) { return o->retired_; });
    rootFreed_ = false;
    for (const std::size_t slot : freeingSlots_) objects_[slot].reset();
    freedSlots_ += freeingSlots_.size();
    freeingSlots_.clear();
    // Squeezing visits every slot, so it waits until more than half are empty: of 1000 slots, 500
    // freed ones stay and the 501st triggers it.
    if (freedSlots_ * 2 > objects_.size()) squeezeFreedSlots();
}

// Closes the gaps without changing creation order. With slots A, empty, C, the last moves from 2
// to 1, its worldSlot_ becomes 1 and two slots remain.
void World::squeezeFreedSlots() {
    std::size_t kept = 0;
    for (auto& object : objects_) {
        if (!object) continue;
        object->worldSlot_ = kept;
        if (&objects_[kept] != &object) objects_[kept] = std::move(object);
        ++kept;
    }
    objects_.resize(kept);
    freedSlots_ = 0;
}

// destroy() leaves roots_ unchanged, so the loop can walk it directly; the flush removes the
// entries. It also completes destroys that were queued earlier.
void World::unloadScene() {
    for (GameObject* root : roots_) {
        if (!root->survivesSceneLoad_) destroy(*root);
    }
    flushDestroys();
}

void World::quit() {
    // Indexed in both loops because a quit callback may add objects or components; those added at
    // the end are reached too.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i] || objects_[i]->isDestroyed()) continue;
        GameObject& object = *objects_[i];
        for (std::size_t j = 0; j < object.components_.size(); ++j) {
            Behaviour* b = object.components_[j]->asBehaviour();
            if (b && b->awoken_ && !b->isDestroyed()) b->OnApplicationQuit();
        }
    }
}

void World::parentChanged(GameObject& object) {
    // Called only when the parent really changed.
    const Transform* parent = object.transform().parent();
    if (parent && parent->gameObject().isDestroyed()) joinedDestroyed_ = true;
    if (!parent) {
        if (!object.isAsset()) listRoot(object);
        // Retired and then made a root by a destroy step: the freeing must sweep it out of the
        // roots.
        if (object.retired_) rootFreed_ = true;
        return;
    }
    if (!object.listedAsRoot_) return;
    object.listedAsRoot_ = false;
    // Searched from the end, where pooled copies handed out at the top level were listed.
    const auto it = std::find(roots_.rbegin(), roots_.rend(), &object);
    // A reverse iterator's base() lies one past its element. For a match at index 4, it.base() is
    // index 5 and std::next(it).base() is 4, the one to erase. listedAsRoot_ guarantees there is a
    // match.
    roots_.erase(std::next(it).base());
}

void World::listRoot(GameObject& object) {
    object.listedAsRoot_ = true;
    roots_.push_back(&object);
}

}  // namespace engine

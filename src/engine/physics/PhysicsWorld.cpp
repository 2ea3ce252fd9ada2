/*
 * Finds and reports new touches between volumes, step by step. Each volume has one index, shared
 * by volumes_, shapes_, the grid, the lists and the contact set. Adding or moving a volume between
 * steps merely queues its index; the step then places what is queued, tests body volumes against
 * statics and against each other, and hands new pairs to the behaviours on both sides. Two volumes
 * without a body are never tested against each other.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

// About a kart's width: a bullet or a cone touches one to four cells and shares each with few
// others.
constexpr float kCellSize = 2.0f;
// Bigger volumes (road-long strips, level bounds) would fill the grid with copies of themselves;
// they are kept in a short list instead.
constexpr double kMaxCellsPerVolume = 64;

bool reports(const Collider& collider) {
    return !collider.isDestroyed() && collider.enabled() &&
           collider.gameObject().activeInHierarchy();
}

// A null pointer, from a freed slot or an emptied Ref, counts as taking no part.
bool reports(const Collider* collider) {
    return collider && reports(*collider);
}

}  // namespace

PhysicsWorld::PhysicsWorld(World&) : grid_(kCellSize) {}

PhysicsWorld::~PhysicsWorld() = default;

// The order matters: bodies move before volumes are placed so that the tests see this step's
// positions, and the sort needs the fresh bounds, since the sweep relies on their order along z.
void PhysicsWorld::step(float dt) {
    moveBodies(dt);
    placeMovedVolumes();
    sortBodyVolumes();
    listSweptVolumes();
    contacts_.beginStep();
    for (const Swept& body : sweep_) findStaticsTouching(body);
    findBodiesTouching();
    // New pairs are only collected here, as Refs. A handler may remove volumes, which would change
    // the contact lists while finishStep walks them and free the indices for reuse.
    contacts_.finishStep([this](std::int32_t a, std::int32_t b) {
        entering_.push_back(
            {Ref<Collider>(volumes_[a].collider), Ref<Collider>(volumes_[b].collider)});
    });
    deliverEnters();
}

// Reuses a freed index if there is one; otherwise volumes_ and shapes_ grow together, so that one
// index fits both.
void PhysicsWorld::add(Collider& collider) {
    std::int32_t index;
    if (freeVolumes_.empty()) {
        index = static_cast<std::int32_t>(volumes_.size());
        volumes_.emplace_back();
        shapes_.emplace_back();
    } else {
        index = freeVolumes_.back();
        freeVolumes_.pop_back();
    }
    volumes_[index].collider = &collider;
    collider.physicsIndex_ = index;
    listByObject(index, collider.gameObject().slot());
    // Placed at the next step: a loader may still be filling in its fields.
    queue(index);
}

void PhysicsWorld::remove(Collider& collider) {
    const std::int32_t index = collider.physicsIndex_;
    if (index < 0) return;
    // These steps read the slot's placement, bounds and chain link, so they come before it is
    // reset. Forgetting the touches keeps the next owner of the index from inheriting them.
    unplace(index);
    contacts_.forget(index);
    unlistByObject(index, collider.gameObject().slot());
    // The index may still wait in moved_. Placing then finds a null collider and skips it, or
    // places the new owner if the index was reused meanwhile.
    volumes_[index] = Volume{};
    shapes_[index] = WorldShape{};
    freeVolumes_.push_back(index);
    collider.physicsIndex_ = -1;
}

void PhysicsWorld::add(Rigidbody& body) {
    bodies_.push_back(&body);
}

// Does nothing for a body that is not listed, as when an inactive one is detached.
void PhysicsWorld::remove(Rigidbody& body) {
    std::erase(bodies_, &body);
}

void PhysicsWorld::colliderSilenced(Collider& collider) {
    contacts_.forget(collider.physicsIndex_);
    // Out of every list until it takes part again, so no step looks at it meanwhile.
    unplace(collider.physicsIndex_);
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    queue(collider.physicsIndex_);
}

void PhysicsWorld::objectMoved(GameObject& object) {
    const std::uint32_t slot = object.slot();
    // A slot past the end of the table belongs to an object that has had no volume listed.
    if (slot >= firstVolumeOfObject_.size()) return;
    for (std::int32_t index = firstVolumeOfObject_[slot]; index >= 0;
         index = volumes_[index].nextOnObject) {
        queue(index);
    }
}

// Puts the volume at the head of its object's chain: after volumes 4 and then 7 join slot 3, the
// table holds 7 there, 7 links to 4, and 4 ends the chain with -1.
void PhysicsWorld::listByObject(std::int32_t index, std::uint32_t objectSlot) {
    if (objectSlot >= firstVolumeOfObject_.size()) firstVolumeOfObject_.resize(objectSlot + 1, -1);
    volumes_[index].nextOnObject = firstVolumeOfObject_[objectSlot];
    firstVolumeOfObject_[objectSlot] = index;
}

// Follows a pointer to the link itself, so the head and later entries are unhooked alike. The
// volume must be in this object's chain, as the search has no other end.
void PhysicsWorld::unlistByObject(std::int32_t index, std::uint32_t objectSlot) {
    std::int32_t* link = &firstVolumeOfObject_[objectSlot];
    while (*link != index) link = &volumes_[*link].nextOnObject;
    *link = volumes_[index].nextOnObject;
}

// The flag keeps a volume that moves several times between steps from being placed more than once.
void PhysicsWorld::queue(std::int32_t index) {
    Volume& volume = volumes_[index];
    if (volume.queued) return;
    volume.queued = true;
    moved_.push_back(index);
}

void PhysicsWorld::moveBodies(float dt) {
    for (const Rigidbody* body : bodies_) {
        // A resting body is skipped altogether, so its volumes are not queued for nothing.
        if (body->isDestroyed() || body->isKinematic || body->velocity == Vec3(0.0f)) continue;
        Transform& t = body->transform();
        t.setPosition(t.position() + body->velocity * dt);
    }
}

void PhysicsWorld::placeMovedVolumes() {
    for (const std::int32_t index : moved_) {
        Volume& volume = volumes_[index];
        volume.queued = false;
        // A volume being destroyed keeps its place until it is removed. One that takes no part
        // (a parked pool copy) is never looked at, so it is placed only once it takes part again.
        const Collider* collider = volume.collider;
        if (reports(collider)) place(index, *collider);
    }
    moved_.clear();
}

// Brings shape and bounds up to date, chooses the list the volume belongs in, and does the least
// work to get it there.
void PhysicsWorld::place(std::int32_t index, const Collider& collider) {
    Volume& volume = volumes_[index];
    // The shape is only read while placed, so it may run ahead of a volume left unplaced.
    WorldShape& shape = shapes_[index];
    collider.refreshShape(shape);
    const Bounds bounds = shape.bounds();
    if (!bounds.isFinite()) {
        warnOnce(index, collider, "is at no finite place; it takes part in no contacts");
        unplace(index);
        return;
    }
    if (!volume.warned) {
        if (const char* problem = collider.shapeProblem()) warnOnce(index, collider, problem);
    }
    Placement target = Placement::Body;
    // A volume with a body goes to the body list whatever its size. For the others 64 cells still
    // means the grid, and more means the large list.
    if (collider.body_ == Ref<Rigidbody>()) {
        target =
            grid_.cellsTouched(bounds) <= kMaxCellsPerVolume ? Placement::Grid : Placement::Large;
    }
    // The body and large lists hold only indices, so new bounds are enough there. The grid files a
    // volume by its bounds, so it must be told when they change.
    const bool samePlace =
        volume.placement == target && (target != Placement::Grid || volume.bounds == bounds);
    if (samePlace) {
        volume.bounds = bounds;
        return;
    }
    if (volume.placement == Placement::Grid && target == Placement::Grid) {
        // The grid needs the old bounds to find the cells to leave, so they are overwritten only
        // afterwards.
        grid_.move(index, volume.bounds, bounds);
        volume.bounds = bounds;
        return;
    }
    // Must run before the bounds are replaced, because removal from the grid looks the volume up
    // by its old ones.
    unplace(index);
    volume.bounds = bounds;
    insert(index, target);
}

// Expects an unplaced volume whose bounds are already set. staticCount_ covers grid and large
// volumes together and must stay in step with unplace.
void PhysicsWorld::insert(std::int32_t index, Placement placement) {
    Volume& volume = volumes_[index];
    volume.placement = placement;
    switch (placement) {
        case Placement::Grid:
            grid_.insert(index, volume.bounds);
            ++staticCount_;
            break;
        case Placement::Large:
            largeStatics_.push_back(index);
            ++staticCount_;
            break;
        case Placement::Body:
            bodyVolumes_.push_back(index);
            break;
        case Placement::None:
            break;
    }
}

// An already unplaced volume is left as it is, so callers need not check first.
void PhysicsWorld::unplace(std::int32_t index) {
    Volume& volume = volumes_[index];
    switch (volume.placement) {
        case Placement::Grid:
            grid_.remove(index, volume.bounds);
            --staticCount_;
            break;
        case Placement::Large:
            std::erase(largeStatics_, index);
            --staticCount_;
            break;
        case Placement::Body:
            // Erasing keeps the order of the rest, so the list stays nearly sorted for the next
            // step.
            std::erase(bodyVolumes_, index);
            break;
        case Placement::None:
            break;
    }
    volume.placement = Placement::None;
}

// One flag serves every kind of problem, so a volume logs at most one warning until it is removed
// from the world.
void PhysicsWorld::warnOnce(std::int32_t index, const Collider& collider, const char* problem) {
    Volume& volume = volumes_[index];
    if (volume.warned) return;
    volume.warned = true;
    Log::warning("Contact volume on '" + collider.gameObject().name() + "' " + problem);
}

void PhysicsWorld::findStaticsTouching(const Swept& body) {
    const WorldShape& shape = shapes_[body.volume];
    const Bounds& bounds = body.bounds;
    // The exact shapes decide; bounds only narrow down the candidates.
    auto touch = [&](std::int32_t index) {
        if (shape.overlaps(shapes_[index]) && reports(volumes_[index].collider))
            contacts_.add(body.volume, index);
    };
    auto touchIfNear = [&](std::int32_t index) {
        if (bounds.overlaps(volumes_[index].bounds)) touch(index);
    };
    const SpatialHashGrid::CellRange range = grid_.cellsOf(bounds);
    const double cells = SpatialHashGrid::count(range);
    // With 30 statics, a body volume over 100 cells goes through the volumes instead; with 500
    // statics it still uses the grid. Up to 64 cells the grid is used regardless.
    if (cells <= kMaxCellsPerVolume || cells <= static_cast<double>(staticCount_)) {
        grid_.forEachOverlapping(bounds, range, touch);
        for (const std::int32_t index : largeStatics_) touchIfNear(index);
        return;
    }
    // A body volume spanning more cells than there are volumes: looking at each is cheaper.
    for (std::size_t i = 0; i < volumes_.size(); ++i) {
        const Placement p = volumes_[i].placement;
        if (p == Placement::Grid || p == Placement::Large)
            touchIfNear(static_cast<std::int32_t>(i));
    }
}

void PhysicsWorld::sortBodyVolumes() {
    // Bodies keep their order along the road from one step to the next, so an insertion sort
    // has next to nothing to do.
    for (std::size_t i = 1; i < bodyVolumes_.size(); ++i) {
        const std::int32_t index = bodyVolumes_[i];
        const float z = volumes_[index].bounds.min.z;
        std::size_t j = i;
        // Shifts larger entries up until the gap fits: low ends 1, 4, 3 become 1, 3, 4 with a
        // single shift. Equal ones keep their order.
        for (; j > 0 && volumes_[bodyVolumes_[j - 1]].bounds.min.z > z; --j) {
            bodyVolumes_[j] = bodyVolumes_[j - 1];
        }
        bodyVolumes_[j] = index;
    }
}

void PhysicsWorld::listSweptVolumes() {
    sweep_.clear();
    for (const std::int32_t index : bodyVolumes_) {
        const Volume& volume = volumes_[index];
        // The collider is not null here, because removal takes a volume out of bodyVolumes_ before
        // clearing its slot. sweep_ inherits the sorted order.
        if (reports(*volume.collider)) sweep_.push_back({volume.bounds, index});
    }
}

void PhysicsWorld::findBodiesTouching() {
    for (std::size_t i = 0; i < sweep_.size(); ++i) {
        const Swept& a = sweep_[i];
        for (std::size_t j = i + 1; j < sweep_.size(); ++j) {
            const Swept& b = sweep_[j];
            // Later entries start no lower along z, so none of them can reach a either. If a ends
            // at z = 2, volumes starting at 1 and 2 are tested and one starting at 3 ends the
            // search.
            if (b.bounds.min.z > a.bounds.max.z) break;
            if (!a.bounds.overlaps(b.bounds)) continue;
            // Volumes of the same body do not touch each other.
            if (volumes_[a.volume].collider->body_ == volumes_[b.volume].collider->body_) continue;
            if (shapes_[a.volume].overlaps(shapes_[b.volume])) contacts_.add(a.volume, b.volume);
        }
    }
}

void PhysicsWorld::deliverEnters() {
    // Handlers may move, switch off or destroy anything (even load a scene), so every delivery
    // re-checks both sides.
    for (std::size_t i = 0; i < entering_.size(); ++i) {
        const Entering pair = entering_[i];
        deliver(pair.a, pair.b);
        deliver(pair.b, pair.a);
    }
    entering_.clear();
}

// Calls the behaviours on the receiver's object one by one. Both volumes and the component list
// are fetched again on each turn, since the previous handler may have destroyed a volume or
// changed the list; delivery stops as soon as either side takes no part.
void PhysicsWorld::deliver(const Ref<Collider>& receiver, const Ref<Collider>& other) {
    for (std::size_t i = 0;; ++i) {
        const Collider* self = receiver.get();
        Collider* them = other.get();
        if (!reports(self) || !reports(them)) return;
        const auto& components = self->gameObject().components();
        if (i >= components.size()) return;
        Behaviour* handler = components[i]->asBehaviour();
        if (handler && !handler->isDestroyed() && handler->awoken() &&
            handler->isActiveAndEnabled()) {
            handler->OnTriggerEnter(*them);
        }
    }
}

}  // namespace engine

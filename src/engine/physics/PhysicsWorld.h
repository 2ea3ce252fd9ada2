#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/physics/ContactSet.h"
#include "engine/physics/SpatialHashGrid.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class Collider;
class Rigidbody;

// Moves bodies and reports contact-enter events between volumes, once per new overlap.
//
// Volumes that belong to no body sit in a spatial hash grid, refreshed only for volumes reported
// moved that take part in contacts; very large ones are kept in a short list instead. Each body
// volume queries the grid and that list, and body volumes are swept against each other along the
// road (z). A step thus costs about the number of body volumes times the volumes near each, not the
// number of all pairs.
class PhysicsWorld final : public MoveListener {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: move non-kinematic bodies by velocity × dt, test overlaps, deliver enters.
    void step(float dt);

    // Volumes register themselves while attached, bodies while attached and active.
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    // The volume was switched off or went inactive: its touches end at once, so switching it back
    // on enters again even if no step ran in between.
    void colliderSilenced(Collider& collider);
    // The volume needs placing afresh at the next step: its body may have changed, or it takes
    // part again after being switched off or inactive, during which it was left where it was.
    void colliderChanged(Collider& collider);
    void objectMoved(GameObject& object) override;

private:
    enum class Placement : std::uint8_t { None, Grid, Large, Body };
    // What a step reads of every moved or queried volume, kept small; its exact shape, needed
    // only for candidates near each other, lies apart in shapes_.
    struct Volume {
        // Valid while listed: a volume leaves the world before its component is freed.
        Collider* collider = nullptr;
        Bounds bounds;
        std::int32_t nextOnObject = -1;  // the next volume of the same object, or -1
        Placement placement = Placement::None;
        bool queued = false;  // waits in moved_
        bool warned = false;  // its bad shape was reported
    };
    // A body volume that takes part in this step, with its bounds beside it so that the sweep
    // reads one short array.
    struct Swept {
        Bounds bounds;
        std::int32_t volume;
    };
    struct Entering {
        Ref<Collider> a;
        Ref<Collider> b;
    };

    void queue(std::int32_t index);
    void moveBodies(float dt);
    void placeMovedVolumes();
    void place(std::int32_t index, const Collider& collider);
    void insert(std::int32_t index, Placement placement);
    void unplace(std::int32_t index);
    void warnOnce(std::int32_t index, const Collider& collider, const char* problem);
    void listByObject(std::int32_t index, std::uint32_t objectSlot);
    void unlistByObject(std::int32_t index, std::uint32_t objectSlot);
    void sortBodyVolumes();
    void listSweptVolumes();
    void findStaticsTouching(const Swept& body);
    void findBodiesTouching();
    void deliverEnters();
    static void deliver(const Ref<Collider>& receiver, const Ref<Collider>& other);

    std::vector<Volume> volumes_;
    // By volume: where each was when last placed, so that broadphase and exact test agree.
    std::vector<WorldShape> shapes_;
    std::vector<std::int32_t> freeVolumes_;
    // The first volume of each object, by the registry slot of the object: a moved object's
    // volumes are found without a look at its components.
    std::vector<std::int32_t> firstVolumeOfObject_;
    std::vector<std::int32_t> moved_;
    std::vector<std::int32_t> bodyVolumes_;  // by the low end of their bounds along z
    std::vector<std::int32_t> largeStatics_;
    std::vector<Swept> sweep_;
    // Bodies active in the hierarchy; each leaves before it is freed or goes inactive.
    std::vector<Rigidbody*> bodies_;
    std::vector<Entering> entering_;
    SpatialHashGrid grid_;
    ContactSet contacts_;
    std::size_t staticCount_ = 0;
};

}  // namespace engine

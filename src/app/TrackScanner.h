#pragma once

#include <cstdint>
#include <vector>

#include "app/AutoSteer.h"
#include "engine/core/GameObject.h"
#include "engine/core/InplaceFunction.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace game {
class EnemyBehaviour;
class GateBehaviour;
}  // namespace game

namespace app {

// Tells the autoplay planner what lies on the track: once per level it notes every track object
// the planner cares about, with the parts it reads, and every frame it lists those still in play
// ahead of the kart, with their present place and worth. Keeps its lists, so a frame allocates
// nothing, and looks up no component in a frame. It keeps where each object was and hears from
// the world which ones moved, so that a frame reads only those and the ones within the
// look-ahead, not the whole track.
class TrackScanner final : public engine::MoveListener {
public:
    TrackScanner() = default;
    // Stops listening: the world it scanned must still be there.
    ~TrackScanner() override;
    TrackScanner(const TrackScanner&) = delete;
    TrackScanner& operator=(const TrackScanner&) = delete;

    // Notes the track objects of the level just loaded.
    void scan(engine::World& world);
    // The kart's damage per second, read only when an enemy is in view.
    using DamageReader = engine::InplaceFunction<float()>;
    // What is still in play within the planner's look-ahead of `kartZ`, where it is now.
    const std::vector<AutoSteer::Item>& items(float kartZ, const DamageReader& kartDamagePerSecond);

    void objectMoved(engine::GameObject& object) override;

private:
    struct Noted {
        engine::Ref<engine::GameObject> object;
        AutoSteer::Item::Kind kind;
        float halfWidth;
        engine::Ref<engine::Collider> volume;  // none for an object without one
        engine::Ref<game::GateBehaviour> gate;
        engine::Ref<game::EnemyBehaviour> enemy;
        float x = 0.0f;  // across the road when last read
    };
    // What a look reads of every noted object, kept apart from the rest so that a look over the
    // whole track reads little: how far along the road it was when last read, and whether it
    // moved since.
    struct Place {
        float z = 0.0f;
        bool moved = true;  // every place is read at the first look
    };
    // Stops watching what was noted and the world it is in.
    void forget();
    void note(engine::GameObject& object);
    void noteItself(engine::GameObject& object);
    void noteByTag(engine::GameObject& object);
    void add(engine::GameObject& object, AutoSteer::Item::Kind kind, float guessedHalfWidth);
    // The damage read at most once a look, and not at all without an enemy in view.
    struct LazyDamage {
        const DamageReader& reader;
        bool read = false;
        float value = 0.0f;
        float get();
    };
    static bool inPlay(const Noted& noted, const engine::GameObject& object);
    static AutoSteer::Item itemAt(const Noted& noted, const Place& place,
                                  LazyDamage& kartDamagePerSecond);

    // Reads the place of entry `i` again; false once its object is gone.
    bool refreshPlace(std::size_t i);
    void moveEntry(std::size_t from, std::size_t to);
    void dropEntry(std::size_t i);

    engine::World* world_ = nullptr;
    std::vector<Noted> noted_;
    std::vector<Place> places_;  // entry for entry beside `noted_`
    // By the object's handle slot: its entry, or -1. A slot whose object went may be taken over;
    // a move of the newcomer then only sends the old entry to be found gone.
    std::vector<std::int32_t> entryOfSlot_;
    std::vector<AutoSteer::Item> items_;
};

}  // namespace app

#include "app/TrackScanner.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/GateBehaviour.h"
#include "game/combat/GiftBox.h"
#include "game/combat/OrbBehaviour.h"
#include "game/core/IInteractable.h"
#include "game/track/Obstacles.h"

namespace app {

namespace {

using Kind = AutoSteer::Item::Kind;

constexpr float kHazardMargin = 0.6f;
// An enemy is worth lining up for when the kart can shoot it down in this long.
constexpr float kSecondsToBeatAnEnemy = 2.5f;

bool taggedAny(const engine::GameObject& object, std::initializer_list<std::string_view> tags) {
    for (std::string_view tag : tags) {
        if (object.compareTag(tag)) return true;
    }
    return false;
}

// How far to either side of its centre the object reaches: its contact volume's width where it
// has one, else the given guess.
float halfWidthOf(const engine::GameObject& object, float guess) {
    const float scale = std::abs(object.transform().lossyScale().x);
    if (const auto* box = object.getComponent<engine::BoxCollider>())
        return 0.5f * std::abs(box->size.x) * scale;
    if (const auto* sphere = object.getComponent<engine::SphereCollider>())
        return std::abs(sphere->radius) * scale;
    return guess;
}

}  // namespace

TrackScanner::~TrackScanner() {
    forget();
}

void TrackScanner::scan(engine::World& world) {
    forget();
    world_ = &world;
    world.addMoveListener(*this);
    for (engine::GameObject* root : world.roots()) {
        if (!root->isAsset()) note(*root);
    }
    items_.reserve(noted_.size());
    places_.assign(noted_.size(), Place{});
    std::uint32_t slots = 0;
    for (const Noted& noted : noted_) slots = std::max(slots, noted.object.slot() + 1);
    entryOfSlot_.assign(slots, -1);
    for (std::size_t i = 0; i < noted_.size(); ++i)
        entryOfSlot_[noted_[i].object.slot()] = static_cast<std::int32_t>(i);
}

void TrackScanner::forget() {
    for (const Noted& noted : noted_) {
        if (engine::GameObject* object = noted.object.get()) object->watchMovement(-1);
    }
    noted_.clear();
    places_.clear();
    entryOfSlot_.clear();
    if (world_) world_->removeMoveListener(*this);
    world_ = nullptr;
}

void TrackScanner::objectMoved(engine::GameObject& object) {
    if (object.slot() >= entryOfSlot_.size()) return;
    const std::int32_t entry = entryOfSlot_[object.slot()];
    if (entry >= 0) places_[static_cast<std::size_t>(entry)].moved = true;
}

// Hidden objects too: a gift box's orb shows only once the box bursts.
void TrackScanner::note(engine::GameObject& object) {
    noteItself(object);
    for (const engine::Transform* child : object.transform().children()) note(child->gameObject());
}

void TrackScanner::noteItself(engine::GameObject& object) {
    // Every kind found by its component can be met; the rest of the scene, most of it, is
    // sorted out by one look at its components instead of one for each kind.
    if (!object.getComponent<game::IInteractable>()) {
        noteByTag(object);
    } else if (object.getComponent<game::GateBehaviour>()) {
        add(object, Kind::Gate, 1.6f);
    } else if (object.getComponent<game::EnemyBehaviour>()) {
        add(object, Kind::Enemy, 1.2f);
    } else if (object.getComponent<game::GiftBox>()) {
        add(object, Kind::GiftBox, 0.9f);
    } else if (object.getComponent<game::OrbBehaviour>()) {
        add(object, Kind::OrbTarget, 0.8f);
    } else if (object.getComponent<game::Obstacles>()) {
        add(object, Kind::Hazard, 0.9f);
    } else {
        noteByTag(object);
    }
}

void TrackScanner::noteByTag(engine::GameObject& object) {
    if (taggedAny(object, {"Obstacle", "Banana", "Cone", "Barricade"})) {
        add(object, Kind::Hazard, 0.9f);
    } else if (taggedAny(object, {"Money", "FinMoney"})) {
        add(object, Kind::Money, 0.5f);
    } else if (object.compareTag("Boost")) {
        add(object, Kind::Boost, 1.0f);
    } else if (object.compareTag("Ramp")) {
        add(object, Kind::Ramp, 1.5f);
    }
}

void TrackScanner::add(engine::GameObject& object, Kind kind, float guessedHalfWidth) {
    float halfWidth = halfWidthOf(object, guessedHalfWidth);
    // Room kept from what hurts, for the kart's lean and the time it takes to swerve.
    if (kind == Kind::Hazard || kind == Kind::Enemy) halfWidth += kHazardMargin;
    noted_.push_back(
        {engine::Ref<engine::GameObject>(&object), kind, halfWidth,
         engine::Ref<engine::Collider>(object.getComponent<engine::Collider>()),
         engine::Ref<game::GateBehaviour>(object.getComponent<game::GateBehaviour>()),
         engine::Ref<game::EnemyBehaviour>(object.getComponent<game::EnemyBehaviour>())});
    object.watchMovement(1);
}

float TrackScanner::LazyDamage::get() {
    if (!read) value = reader();
    read = true;
    return value;
}

// Pickups and hazards lose their contact volume once met (or shot away).
bool TrackScanner::inPlay(const Noted& noted, const engine::GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    const engine::Collider* volume = noted.volume.get();
    return !volume || volume->enabled();
}

AutoSteer::Item TrackScanner::itemAt(const Noted& noted, const Place& place,
                                     LazyDamage& kartDamagePerSecond) {
    AutoSteer::Item item{noted.kind, noted.x, place.z, noted.halfWidth, 0.0f, true};
    if (const game::GateBehaviour* gate = noted.gate.get()) {
        // A locked gate's number is still to be earned: worth little until it opens.
        item.value = gate->LockedGateValue() > 0.0f ? 0.0f : gate->GateValue();
    } else if (const game::EnemyBehaviour* enemy = noted.enemy.get()) {
        item.beatable = enemy->KartXP <= kartDamagePerSecond.get() * kSecondsToBeatAnEnemy;
    }
    return item;
}

inline bool TrackScanner::refreshPlace(std::size_t i) {
    const engine::GameObject* object = noted_[i].object.get();
    if (!object) return false;
    // Reading the place makes the transform fresh again, so its next move is heard.
    const engine::Vec3 p = object->transform().position();
    noted_[i].x = p.x;
    places_[i] = {p.z, false};
    return true;
}

inline void TrackScanner::moveEntry(std::size_t from, std::size_t to) {
    noted_[to] = noted_[from];
    places_[to] = places_[from];
    entryOfSlot_[noted_[to].object.slot()] = static_cast<std::int32_t>(to);
}

inline void TrackScanner::dropEntry(std::size_t i) {
    entryOfSlot_[noted_[i].object.slot()] = -1;
}

const std::vector<AutoSteer::Item>& TrackScanner::items(float kartZ,
                                                        const DamageReader& kartDamagePerSecond) {
    items_.clear();
    LazyDamage damage{kartDamagePerSecond};
    // One pass: what was destroyed never comes back, so it is dropped where it is found gone.
    std::size_t kept = 0;
    const std::size_t count = noted_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (places_[i].moved && !refreshPlace(i)) {
            dropEntry(i);
            continue;
        }
        // Where it is first: most of the track is out of view, and that test reads no object.
        const float z = places_[i].z;
        const bool outOfView = z < kartZ || z > kartZ + AutoSteer::kLookAhead;
        const engine::GameObject* object = outOfView ? nullptr : noted_[i].object.get();
        if (!outOfView && !object) {
            dropEntry(i);
            continue;
        }
        if (kept != i) moveEntry(i, kept);
        const std::size_t entry = kept++;
        if (object && inPlay(noted_[entry], *object))
            items_.push_back(itemAt(noted_[entry], places_[entry], damage));
    }
    noted_.erase(noted_.begin() + static_cast<std::ptrdiff_t>(kept), noted_.end());
    places_.resize(kept);
    return items_;
}

}  // namespace app

/*
 * Runs one pooled shot from launch to return. OnEnable clears what the last use left behind and
 * sets the velocity, then Update counts the lifetime down while OnTriggerEnter sorts each newly
 * entered object into damage, barricade or cone handling. Those three paths end in CheckRicochet,
 * which finishes the shot or, on a lightning shot's first hit, halts it and schedules redirect.
 * The flag returned_ and the counter useCount_ tie the paths together, because contacts and
 * scheduled calls can arrive after the bullet has gone back to the pool.
 */
#include "game/combat/BulletBehaviour.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"
#include "engine/tween/TweenEngine.h"
#include "game/combat/RicochetArea.h"
#include "game/core/EX_GameManager.h"
#include "game/core/EX_TimeManager.h"
#include "game/core/IDamageable.h"
#include "game/economy/PlayerStatManager.h"
#include "game/player/PlayerController.h"
#include "game/services/ObjectPool.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundBank.h"
#include "game/track/ObstacleMovement.h"
#include "game/track/ThrowAhead.h"

namespace game {

namespace {

constexpr float kEffectSeconds = 2.0f;
constexpr float kThrowDistance = 8.0f;
constexpr float kThrowHeight = 3.0f;
constexpr float kReleasedScale = 1.5f;
constexpr float kReleaseSeconds = 0.1f;
// The engine's vector equality: squared distance below this.
constexpr float kSameVectorEpsilon = 9.9999994e-11f;
const engine::Vec3 kHitEffectOffset{0.0f, 0.0f, -1.0f};
const engine::Vec3 kKnockEffectOffset{0.0f, 0.0f, 1.25f};
// Hit numbers start above the hit and a little toward the camera, clear of the target.
const engine::Vec3 kNumberOffset{0.0f, 1.0f, -1.0f};

// Without a player kart the speed is 0, so the bullet hangs where it was enabled until its
// lifetime runs out.
float kartSpeed() {
    const EX_GameManager* manager = EX_GameManager::Instance();
    const PlayerController* player = manager ? manager->player.get() : nullptr;
    if (!player) {
        engine::Log::warning("BulletBehaviour: no player kart to take the bullet speed from");
        return 0.0f;
    }
    return player->CarSpeed;
}

// Adds nothing when there is no stat manager, which leaves a hit with the bullet's own DMG.
float kartDamage() {
    const PlayerStatManager* stats = PlayerStatManager::Instance();
    return stats ? stats->KartDamage() : 0.0f;
}

// Sets a target that slides away when shot moving.
void startHitMovement(const engine::Ref<engine::GameObject>& target) {
    const engine::GameObject* object = target.get();
    ObstacleMovement* movement = object ? object->getComponent<ObstacleMovement>() : nullptr;
    if (movement && movement->hasHitMovement) movement->Hit();
}

// Takes a pointer to member, so callers can name an effect before anyone knows whether a
// ParticleManager exists; without one nothing is spawned.
void spawnEffect(const engine::Ref<engine::GameObject> ParticleManager::*effect,
                 const engine::Vec3& at) {
    ParticleManager* particles = ParticleManager::Instance();
    if (particles) particles->InsParticle(particles->*effect, at, kEffectSeconds);
}

// The hit effect of each element, in element order.
constexpr engine::Ref<engine::GameObject> ParticleManager::*kHitEffects[] = {
    &ParticleManager::BulletHit, &ParticleManager::FireHit, &ParticleManager::IceHit,
    &ParticleManager::LightningHit};

// The colour of the number a hit shows, in element order.
const engine::Color kDamageColours[] = {{1.0f, 0.95f, 0.8f, 1.0f},
                                        {1.0f, 0.5f, 0.12f, 1.0f},
                                        {0.45f, 0.92f, 1.0f, 1.0f},
                                        {0.82f, 0.6f, 1.0f, 1.0f}};

// The level rotation that faces from `from` toward `to`, or none when `to` is straight above or
// below.
bool levelRotationToward(const engine::Vec3& from, const engine::Vec3& to, engine::Quat& out) {
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    if (dx == 0.0f && dz == 0.0f) return false;
    // The angle is measured from +z toward +x, so atan2 takes dx first: dx 1 and dz 1 give a yaw
    // of 45 degrees, dx 1 and dz 0 give 90. Height is ignored.
    out = engine::quatFromEuler({0.0f, glm::degrees(std::atan2(dx, dz)), 0.0f});
    return true;
}

}  // namespace

void BulletBehaviour::SetBullet() {
    // A reused bullet may still show the look of another type, so the looks are hidden before one
    // is chosen. If the type has no look, the bullet stays without one.
    for (const auto& look : Bullets) {
        if (engine::GameObject* object = look.get()) object->setActive(false);
    }
    const auto index = static_cast<std::size_t>(BulletType);
    engine::GameObject* look = index < Bullets.size() ? Bullets[index].get() : nullptr;
    if (!look) {
        engine::Log::warning("BulletBehaviour: '" + gameObject().name() + "' has no look for " +
                             OrbTypeName(BulletType));
        return;
    }
    look->setActive(true);
}

void BulletBehaviour::OnEnable() {
    // A redirect scheduled in an earlier use carries the old count and no longer matches from here
    // on.
    ++useCount_;
    returned_ = false;
    bulletRb = engine::Ref(getComponent<engine::Rigidbody>());
    if (!bulletRb)
        engine::Log::warning("BulletBehaviour: '" + gameObject().name() + "' has no body");
    // Needs bulletRb, so it must come after the lookup above. It also releases a body that a
    // lightning stop left kinematic.
    flyForward();
    resetRicochetArea();
    IgnoreList.clear();
    hitCount = 0;
    destroyTimer = kLifetime;
    isHit = false;
    if (engine::BoxCollider* volume = bulletCollider.get()) {
        volume->setEnabled(true);
    } else {
        engine::Log::warning("BulletBehaviour: '" + gameObject().name() +
                             "' has no bulletCollider");
    }
}

void BulletBehaviour::Update() {
    // Set by a hit that ended the shot. A shot that merely times out leaves it false, and
    // returnToPool then ignores repeated calls.
    if (isHit) return;
    destroyTimer -= engine::context::time().deltaTime();
    if (destroyTimer <= 0) DestroyBullet();
}

void BulletBehaviour::OnTriggerEnter(engine::Collider& other) {
    // Contacts queued in the same physics step may still arrive after the bullet finished.
    if (returned_) return;
    engine::GameObject& object = other.gameObject();
    if (IsIgnored(object)) return;
    // Recorded before the object is handled, and by object rather than by collider, so a target
    // with several volumes is hit once per use.
    IgnoreList.emplace_back(&object);
    // Read once: a finished bullet is parked at the origin before the later tests run.
    const engine::Vec3 at = transform().position();
    // The hit can lead to the target's destruction, so this reference is tested again before
    // object is touched for the tag checks.
    const engine::Ref<engine::GameObject> target(&object);
    // A damageable object tagged Obstacle takes no damage here, and unless another tag matches,
    // the bullet flies on.
    if (object.getComponent<IDamageable>() && !object.compareTag("Obstacle")) damage(object, at);
    if (target && object.compareTag("Barricade")) knockOverBarricade(other, at);
    if (target && object.compareTag("Cone")) knockOverCone(other, at);
}

bool BulletBehaviour::IsIgnored(const engine::GameObject& object) const {
    return std::any_of(IgnoreList.begin(), IgnoreList.end(),
                       [&object](const auto& seen) { return seen.get() == &object; });
}

// Applies one hit. The bullet's DMG and the kart's damage are summed once, and the same sum goes
// to the trace, the target and the number on screen: DMG 5 with kart damage 10 gives 15 in all
// three. CheckRicochet comes last because it may hand the bullet back to the pool.
void BulletBehaviour::damage(engine::GameObject& target, const engine::Vec3& at) {
    const float dmg = DMG + kartDamage();
    engine::Trace::emit("hit", {{"target", std::string_view(target.name())},
                                {"damage", dmg},
                                {"element", std::string_view(OrbTypeName(BulletType))}});
    // Taken before Hit, so startHitMovement can tell whether the target is still there.
    const engine::Ref<engine::GameObject> hit(&target);
    target.getComponent<IDamageable>()->Hit(dmg, BulletType);
    startHitMovement(hit);
    SoundBank::play(Sound::Hit);
    const auto element = static_cast<std::size_t>(BulletType);
    // An element beyond the effect table still deals damage and plays the sound, but shows neither
    // effect nor number.
    if (element < std::size(kHitEffects)) {
        spawnEffect(kHitEffects[element], at + kHitEffectOffset);
        if (ParticleManager* particles = ParticleManager::Instance())
            particles->ShowNumber(dmg, at + kNumberOffset, kDamageColours[element]);
    }
    CheckRicochet();
}

void BulletBehaviour::knockOverBarricade(engine::Collider& barricade, const engine::Vec3& at) {
    // With its volume off, the barricade cannot be entered again by later shots.
    barricade.setEnabled(false);
    SoundBank::play(Sound::Hit);
    spawnEffect(&ParticleManager::HitParticle, at + kKnockEffectOffset);
    const engine::Transform& pieces = barricade.transform();
    if (pieces.childCount() < 2) {
        engine::Log::warning("BulletBehaviour: barricade '" + barricade.gameObject().name() +
                             "' has fewer than two pieces");
    }
    if (const engine::Transform* first = pieces.child(0)) {
        // Both pieces land the same distance ahead of the first one.
        const float landingZ = first->position().z + kThrowDistance;
        // With the first piece at z 20 both are thrown to z 28, wherever the second one stood. The
        // childCount test keeps a barricade with a single piece from reaching for a missing one.
        for (std::size_t i = 0; i < 2 && i < pieces.childCount(); ++i) {
            ThrowAhead(pieces.child(i)->gameObject(), landingZ, kThrowHeight);
        }
    }
    startHitMovement(engine::Ref<engine::GameObject>(&barricade.gameObject()));
    CheckRicochet();
}

// Unlike a barricade, the cone is thrown itself, and its first child is set free to stay behind.
void BulletBehaviour::knockOverCone(engine::Collider& cone, const engine::Vec3& at) {
    cone.setEnabled(false);
    SoundBank::play(Sound::Hit);
    if (engine::Transform* first = cone.transform().child(0)) {
        engine::GameObject& released = first->gameObject();
        // Must happen before the cone is thrown, or the child would be carried along with its
        // parent.
        first->setParent(nullptr, true);
        engine::context::tweens().scale(released, kReleasedScale, kReleaseSeconds);
        if (auto* volume = released.getComponent<engine::Collider>()) volume->setEnabled(true);
        released.setActive(true);
    } else {
        engine::Log::warning("BulletBehaviour: cone '" + cone.gameObject().name() +
                             "' has nothing to release");
    }
    spawnEffect(&ParticleManager::HitParticle, at + kKnockEffectOffset);
    engine::GameObject& body = cone.gameObject();
    ThrowAhead(body, body.transform().position().z + kThrowDistance, kThrowHeight);
    startHitMovement(engine::Ref<engine::GameObject>(&body));
    CheckRicochet();
}

// Decides what follows a hit. Non-lightning shots finish at once. A lightning shot passes with
// hitCount 0 the first time and finishes at the next hit, even if that comes during the wait for
// the redirect.
void BulletBehaviour::CheckRicochet() {
    if (returned_) return;
    if (BulletType != OrbTypes::Lightning || hitCount == 1) {
        finish();
        return;
    }
    hitCount = 1;
    // Holds the bullet in place while the enlarged area collects targets.
    if (engine::Rigidbody* body = bulletRb.get()) body->isKinematic = true;
    openRicochetArea();
    // Replaces what was left of the first lifetime. The 0.125 second wait counts against this
    // second, leaving roughly 0.875 seconds of flight after the turn.
    destroyTimer = kRedirectLifetime;
    // The callback holds a reference and the use number, not a bare pointer. If it was scheduled
    // in use 4 and the bullet is now in use 5, redirect does nothing.
    EX_TimeManager::After(kRedirectDelay,
                          [bullet = engine::Ref<BulletBehaviour>(this), use = useCount_] {
                              if (BulletBehaviour* b = bullet.get()) b->redirect(use);
                          });
}

void BulletBehaviour::redirect(std::uint32_t use) {
    if (use != useCount_ || returned_) return;  // finished, or already on a later use
    const auto* area = RicochetArea ? RicochetArea->getComponent<game::RicochetArea>() : nullptr;
    const engine::Vec3 point = area ? area->FindClosest() : engine::Vec3(0.0f);
    // A zero point means no target, whether the area is missing or found none. The limit applies
    // to the squared length, so points within about 0.00001 of the world origin count as zero too.
    if (glm::dot(point, point) < kSameVectorEpsilon) {
        finish();
        return;
    }
    engine::Quat facing;
    // A target straight above or below gives no heading, so the bullet keeps the one it had.
    if (levelRotationToward(transform().position(), point, facing)) {
        transform().setRotation(facing);
    }
    flyForward();
}

// Takes the kart's speed at the moment of the call, so a redirected shot may fly faster or slower
// than it started. At kart speed 10 the bullet does 30 units a second, about 22 units in its first
// lifetime.
void BulletBehaviour::flyForward() {
    engine::Rigidbody* body = bulletRb.get();
    if (!body) return;
    body->isKinematic = false;
    body->velocity = transform().forward() * kartSpeed() * kSpeedFactor;
}

void BulletBehaviour::openRicochetArea() {
    engine::GameObject* area = RicochetArea.get();
    if (!area) {
        engine::Log::warning("BulletBehaviour: '" + gameObject().name() + "' has no RicochetArea");
        return;
    }
    area->setActive(true);
    area->transform().setLocalScale(engine::Vec3(kAreaScale));
}

// Undoes openRicochetArea at the start of the next use, since finishing a shot leaves the area
// open. Clearing the points keeps targets of an earlier flight from being chosen.
void BulletBehaviour::resetRicochetArea() {
    engine::GameObject* area = RicochetArea.get();
    if (!area) return;
    area->setActive(false);
    if (auto* collector = area->getComponent<game::RicochetArea>()) {
        collector->ricochetPoints.clear();
    }
    area->transform().setLocalScale(engine::Vec3(1.0f));
}

void BulletBehaviour::DestroyBullet() {
    if (engine::BoxCollider* volume = bulletCollider.get()) volume->setEnabled(false);
    returnToPool();
}

void BulletBehaviour::finish() {
    isHit = true;
    DestroyBullet();
}

void BulletBehaviour::returnToPool() {
    if (returned_) return;
    // Set before the pool is called, so the bullet is handed back at most once per use; OnEnable
    // clears it.
    returned_ = true;
    if (ObjectPool* pool = ObjectPool::Instance()) pool->ReturnPooledObject(gameObject());
}

// Lists the authored setup; timers, flags and the ignore list are left out because OnEnable sets
// them for each use.
void BulletBehaviour::reflect(engine::FieldVisitor& v) {
    v.enumField("BulletType", BulletType, kOrbTypeNames);
    v.field("Bullets", Bullets);
    v.field("bulletCollider", bulletCollider);
    v.field("DMG", DMG);
    v.field("RicochetArea", RicochetArea);
}

}  // namespace game

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/OrbTypes.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class PlayerOrb;

// The player's kart: driving and steering, the orb stack, auto-fire, evolution and the reactions to
// track contacts.
class PlayerController : public engine::Behaviour {
public:
    // One kart model.
    struct Karts {
        engine::Ref<engine::GameObject> KartParent;
        engine::Ref<engine::GameObject> DriftT;
        engine::Ref<engine::GameObject> Body;
        std::vector<engine::Ref<engine::GameObject>> Rockets;
        std::vector<engine::Ref<engine::GameObject>> Wheels;
        engine::Ref<engine::GameObject> Chibi;
        std::vector<engine::Ref<engine::GameObject>> OrbPosList;
        void reflect(engine::FieldVisitor& v);
    };

    // One entry of the orb queue.
    struct Orbs {
        OrbTypes type = OrbTypes::Bullet;
        float value = 0;
    };

    // Driving.
    float clampValue = 4;
    bool canMove = true;
    bool isStunned = false;
    bool canShoot = true;
    float DefaultSpeed = 14;
    float BoostSpeed = 24;
    float CarSpeed = 14;
    bool ObstacleHit = false;
    bool HasBoost = false;
    bool RotateWheels = false;
    float currentSpeedSideways = 0;
    float currentSpeed = 0;
    engine::Ref<engine::GameObject> StunnedParticle;
    engine::Ref<engine::GameObject> BoostParticle;
    engine::Ref<engine::GameObject> WheelDust;  // on while the wheels roll on the road
    engine::Ref<engine::GameObject> EvolveParticle;
    engine::Ref<engine::GameObject> BulletEvolveParticle;

    // Orb stack.
    std::vector<engine::Ref<PlayerOrb>> OrbObjList;
    std::vector<Orbs> orbList;
    bool isOrbsSliding = false;

    // Auto-fire.
    engine::Ref<engine::GameObject> BulletPrefab;
    engine::Ref<engine::GameObject> BulletSpawnPos;
    engine::Ref<engine::GameObject> MuzzleFlash;  // a burst at the muzzle on every shot

    // Evolution.
    std::vector<Karts> KartList;
    std::vector<float> XPReqList;
    float CurrentKartXP = 0;

    // Lifecycle.
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Driving.
    void Movement();
    void MovementVelocity();
    float InputRotate();
    void BodyRotate(float value);
    void ClampPos();
    int CurrentKartIndex() const;
    // The last authored model: higher levels keep showing it.
    int LastKartIndex() const;
    Karts* CurrentKart();

    // Orb stack.
    void AddOrbsAtStart(float value, OrbTypes type);
    void AddOrb(float value, OrbTypes type);
    Orbs FindNextOrb();
    void SlideOrbs();
    void SortOrbs();
    void SetStartOrbs();
    PlayerOrb* CurrentOrb() const;

    // Auto-fire.
    void Shoot();

    // Boost and ramp jump.
    void CollectBoost(engine::Transform& Boost);
    void BoostDeactivate(bool inLevelEnd);
    void Jump(const std::string& rampType);

    // Slips, stuns and crashes. `cause` names what stunned the kart in the trace.
    void StunPlayer(std::string_view cause = "enemy");
    // `peel` is the banana's model, squashed once the kart has run it over.
    void BananaSlip(engine::GameObject& peel);
    void FinWallCrash();

    // The end of the run, by the end of the road or a crash into a finish wall: the kart stops
    // and stops firing, the win follows, and the distance past the level end is returned and
    // kept when it is the best yet.
    float FinishRun();

    // Evolution.
    int FindKartLevel() const;
    float FindFillAmount() const;
    void SetKart(bool start);
    void SpawnText(const std::string& text, const engine::Color& color);

    void reflect(engine::FieldVisitor& v) override;

private:
    static constexpr std::size_t kTextsAtOnce = 32;
    static float frameTime();
    static float speedModeFactor();
    // The value of a plain bullet orb: the level of the "Bullet" upgrade plus one.
    static float bulletOrbValue();
    void reportMissingParts() const;
    engine::Vec3 bodyVelocity() const;
    void setBodyVelocity(const engine::Vec3& velocity);
    void spinWheels();
    void kickUpDust(bool rolling);
    PlayerOrb* frontCarriedOrb() const;
    void launchBullet(OrbTypes element, float value);
    void showShot();
    void playEvolveEffects();
    void reactToTag(engine::Collider& other);
    void collectMoney(engine::Collider& pickup, float amount, const char* text,
                      const engine::Ref<engine::GameObject>& effect);
    void passFinishLine();
    void reachRoadEnd(engine::Collider& end);
    void land(float u);
    void knockAway(engine::GameObject& object, float jumpPower);
    void hitBarricade(engine::GameObject& barricade);
    void endStun();
    // The kart's visual root (its first child), which wobbles and spins while the body does not.
    engine::GameObject* visualRoot() const;

    float runSpeedSideways = 0.05f;
    float airSpeedSideways = 0.03f;
    engine::Vec3 delta{0.0f};
    float deltaLerp = 0;
    engine::Ref<engine::Rigidbody> playerRb;
    bool grounded = true;
    std::vector<engine::Ref<engine::GameObject>> OrbHolderList;
    engine::Ref<engine::GameObject> OrbPrefab;
    float OrbLerpSpeed = 0.35f;
    float bodyRotateSpeed = 8;
    float bodyRotateMultiplier = 3;
    float dampingFactor = 5;
    float springFactor = 2;
    engine::Ref<engine::GameObject> CanvasT;
    engine::Ref<engine::GameObject> EvolveText;
    float shootTimer = 0;
    // Where the queue entry made at start-up sits in orbList now (it moves as the queue rotates).
    int startOrbIndex_ = -1;
};

}  // namespace game

/*
 * Drives the player's kart: it steers, carries a stack of orbs, fires them as bullets and shows
 * the model that matches the kart's XP. Update moves the kart and then shoots, FixedUpdate trails
 * the orb holders behind one another, and LateUpdate keeps the kart within the road's width. A
 * shot reads the front orb, slides the stack round and launches its bullet after a short delay,
 * while canShoot and isOrbsSliding hold back the next one. CurrentKartXP decides which entry of
 * KartList is current, so it must be set before SetKart is called. Delayed callbacks hold Refs and
 * check them, since the kart or an orb may be gone by then.
 */
#include "game/player/PlayerController.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ui/Label.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"
#include "engine/store/Settings.h"
#include "engine/tween/TweenEngine.h"
#include "game/combat/BulletBehaviour.h"
#include "game/core/EX_GameManager.h"
#include "game/core/EX_TimeManager.h"
#include "game/core/IInteractable.h"
#include "game/economy/CheatManager.h"
#include "game/economy/EX_IncrementalManager.h"
#include "game/economy/PlayerStatManager.h"
#include "game/player/EX_CameraManager.h"
#include "game/player/KartEvolution.h"
#include "game/player/PlayerOrb.h"
#include "game/services/ObjectPool.h"
#include "game/services/SoundBank.h"

namespace game {

namespace {

// The warning in reportMissingParts spells this number out, so the two must change together.
constexpr std::size_t kCarriedOrbs = 4;
constexpr float kStunnedSpeed = 7.5f;
// Also the time isOrbsSliding stays set, so firing resumes as the stack comes to rest.
constexpr float kOrbSlideSeconds = 0.1f;
constexpr float kShotLaunchSeconds = 0.1f;
// A refilled orb pops in at the back from a small size, overshooting its own before it settles.
constexpr float kOrbScale = 0.75f;
constexpr float kOrbPopStartScale = 0.15f;
constexpr float kOrbPopSeconds = 0.25f;
// Each shot squashes the kart's model a little: wider and lower, then back.
constexpr float kShotSquashSeconds = 0.06f;
// Multiplied into the model's resting scale, so a model authored at another size keeps its
// proportions.
const engine::Vec3 kShotSquash(1.08f, 0.88f, 1.08f);
constexpr std::string_view kShotSquashId = "ShotSquash";
// The evolution's pop finishes only an earlier pop: a jump under way on the kart goes on.
constexpr std::string_view kEvolvePopId = "EvolvePop";
const engine::Color kEvolveTextColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};

// Steering is authored for a finger on a 720-pixel-wide interface at 60 frames a second; the
// finger is measured in those units so that it steers alike on every screen and at every rate.
constexpr float kReferenceScreenWidth = 720.0f;
constexpr float kReferenceFrameSeconds = 1.0f / 60.0f;

// The first finger's movement this frame in reference pixels per reference frame, or nothing when
// no finger is down; a finger lifted this frame no longer steers.
std::optional<engine::Vec2> steeringFingerMove() {
    // Example: on a 1440-pixel screen at 30 frames a second, a 40-pixel move becomes 40 * 0.5 *
    // 0.5 = 10, the same as 10 pixels on the reference screen at 60. Unscaled time is used because
    // a finger moves in real time even when the game's clock is slowed.
    const engine::Input& input = engine::context::input();
    if (input.touchCount() == 0 || input.touch(0).phase == engine::TouchPhase::Ended) return {};
    const float realSeconds = engine::context::time().unscaledDeltaTime();
    // A frame of zero length would divide by zero, so the movement is then taken as it stands.
    const float perReferenceFrame =
        realSeconds > 0.0f ? kReferenceFrameSeconds / realSeconds : 1.0f;
    const float perReferencePixel = kReferenceScreenWidth / static_cast<float>(input.screenWidth());
    return input.touch(0).deltaPosition * (perReferencePixel * perReferenceFrame);
}

bool isPlaying() {
    const EX_GameManager* game = EX_GameManager::Instance();
    return game && game->state == EX_GameManager::STATE::Play;
}

// The clamp makes a long frame stop at the target rather than swing past it.
engine::Quat slerpClamped(const engine::Quat& from, const engine::Quat& to, float fraction) {
    return glm::slerp(from, to, engine::clamp01(fraction));
}

}  // namespace

void PlayerController::Karts::reflect(engine::FieldVisitor& v) {
    v.field("KartParent", KartParent);
    v.field("DriftT", DriftT);
    v.field("Body", Body);
    v.field("Rockets", Rockets);
    v.field("Wheels", Wheels);
    v.field("Chibi", Chibi);
    v.field("OrbPosList", OrbPosList);
}

// ---- Lifecycle -------------------------------------------------------------------------------

void PlayerController::Start() {
    // Found first because the check on the next line and the driving code below both rely on it.
    playerRb = engine::Ref(getComponent<engine::Rigidbody>());
    reportMissingParts();
    // A text flies at every pickup: their surface has room for a finish road's worth at once.
    if (engine::GameObject* texts = CanvasT.get()) texts->transform().reserveChildren(kTextsAtOnce);
    CarSpeed = DefaultSpeed;
    currentSpeedSideways = runSpeedSideways;
    AddOrbsAtStart(bulletOrbValue(), OrbTypes::Bullet);
    // The XP has to be loaded before SetKart, which picks the model from it. Passing true shows
    // that model without the evolution effects.
    CurrentKartXP = engine::context::settings().getFloat("CurrentKartXP", 0.0f);
    SetKart(true);
}

void PlayerController::Update() {
    if (isPlaying()) {
        if (canMove) Movement();
        if (canShoot) Shoot();
    }
    // Called outside play as well, so the dust is switched off when play stops rather than left
    // running.
    kickUpDust(isPlaying() && RotateWheels && grounded && !isStunned);
    const engine::Input& input = engine::context::input();
    if (input.keyDown(engine::Key::S)) {
        if (engine::Rigidbody* body = playerRb.get()) body->isKinematic = !body->isKinematic;
    }
    if (input.keyDown(engine::Key::L)) SlideOrbs();
}

void PlayerController::FixedUpdate() {
    // The follow fraction in SortOrbs takes no account of frame time; running it at the fixed step
    // keeps the trail equally tight at different frame rates.
    SortOrbs();
}

void PlayerController::LateUpdate() {
    ClampPos();
}

// The authored kart is checked once, so that the per-frame steps can skip a missing part quietly.
void PlayerController::reportMissingParts() const {
    const std::string& name = gameObject().name();
    auto warn = [&name](std::string_view what) {
        engine::Log::warning("PlayerController on '" + name + "': " + std::string(what));
    };
    if (!playerRb) warn("no Rigidbody on the kart; it cannot drive");
    if (OrbHolderList.size() < kCarriedOrbs) warn("fewer than 4 orb holders; orbs go missing");
    if (!OrbPrefab) warn("no OrbPrefab; the kart carries no orbs");
    if (!BulletPrefab) warn("no BulletPrefab; shots launch nothing");
    if (!BulletSpawnPos) warn("no BulletSpawnPos; shots launch nothing");
    if (XPReqList.empty()) warn("XPReqList is empty; the kart never evolves");
    if (KartList.empty()) warn("KartList is empty; no kart model is shown");
    for (std::size_t i = 0; i < KartList.size(); ++i) {
        if (!KartList[i].KartParent) warn("kart model " + std::to_string(i) + " has no KartParent");
        // SortOrbs stops at the first holder without an anchor, so with too few anchors the
        // remaining holders stay where they are.
        if (KartList[i].OrbPosList.size() < OrbHolderList.size())
            warn("kart model " + std::to_string(i) + " has fewer orb anchors than orb holders");
    }
}

// ---- Driving ---------------------------------------------------------------------------------

float PlayerController::frameTime() {
    return engine::context::time().deltaTime();
}

float PlayerController::speedModeFactor() {
    const CheatManager* cheats = CheatManager::Instance();
    return cheats && cheats->speedMode ? 2.0f : 1.0f;
}

// Returns zero without a Rigidbody, and setBodyVelocity then does nothing, so the driving code
// needs no checks of its own.
engine::Vec3 PlayerController::bodyVelocity() const {
    const engine::Rigidbody* body = playerRb.get();
    return body ? body->velocity : engine::Vec3(0.0f);
}

void PlayerController::setBodyVelocity(const engine::Vec3& velocity) {
    if (engine::Rigidbody* body = playerRb.get()) body->velocity = velocity;
}

void PlayerController::Movement() {
    if (isStunned) {
        // Eases towards the stunned speed by a share of the gap: at 60 frames a second the share
        // is 0.05, so a kart at 17.5 drops to 17 in the first frame. The clamp stops a long frame
        // from overshooting.
        currentSpeed += (kStunnedSpeed - currentSpeed) * engine::clamp01(3.0f * frameTime());
        delta = engine::Vec3(0.0f);
        // The vertical speed is carried over, so a stunned kart in the air keeps rising or falling
        // as before.
        setBodyVelocity({0.0f, bodyVelocity().y, currentSpeed});
        return;
    }
    if (const std::optional<engine::Vec2> moved = steeringFingerMove()) {
        delta =
            engine::Vec3(moved->x * currentSpeedSideways, moved->y * currentSpeedSideways, 0.0f);
    } else {
        // Lifting the finger cuts the sideways speed at once instead of easing it out. This must
        // come before MovementVelocity, which reads the body's velocity afresh and would otherwise
        // blend from the old drift.
        delta = engine::Vec3(0.0f);
        setBodyVelocity({0.0f, bodyVelocity().y, currentSpeed});
    }
    MovementVelocity();
}

void PlayerController::MovementVelocity() {
    const engine::Vec3 velocity = bodyVelocity();
    // The share of the gap to the wanted sideways speed that is closed this frame, about 0.23 at
    // 60 frames a second.
    const float steer = engine::clamp01(14.0f * frameTime());
    const float m = speedModeFactor();
    // After a hit the speed climbs back towards CarSpeed. Easing alone would creep up ever more
    // slowly, so past 90% it snaps: with CarSpeed 20, anything above 18 becomes 20 and the
    // recovery ends. The other branch leaves currentSpeed as it is.
    if (ObstacleHit) {
        currentSpeed += (CarSpeed - currentSpeed) * engine::clamp01(5.0f * frameTime());
        if (currentSpeed > 0.9f * CarSpeed) {
            currentSpeed = CarSpeed;
            ObstacleHit = false;
        }
        setBodyVelocity(
            {velocity.x + (delta.x - velocity.x) * steer, velocity.y, currentSpeed * m});
    } else {
        setBodyVelocity({velocity.x + (delta.x * currentSpeedSideways - velocity.x) * steer,
                         velocity.y, currentSpeed * m * m});
        // InputRotate changes deltaLerp, so it is called just once a frame. In the air or during
        // recovery it is skipped, and the lean holds its last value until the kart is driving
        // normally again.
        if (grounded) BodyRotate(InputRotate());
    }
    spinWheels();
}

void PlayerController::kickUpDust(bool rolling) {
    engine::GameObject* dust = WheelDust.get();
    // The active state is compared first, so the object is touched only when the dust has to start
    // or stop.
    if (dust && dust->activeSelf() != rolling) dust->setActive(rolling);
}

void PlayerController::spinWheels() {
    if (!RotateWheels) return;
    Karts* kart = CurrentKart();
    if (!kart) return;
    const engine::Quat spin = engine::quatFromEuler({currentSpeed, 0.0f, 0.0f});
    for (const engine::Ref<engine::GameObject>& wheel : kart->Wheels) {
        if (!wheel) continue;
        engine::Transform& t = wheel->transform();
        // The spin is multiplied on the right, so it turns the wheel about its own axis whatever
        // way the wheel already faces.
        t.setLocalRotation(t.localRotation() * spin);
    }
}

// A leaky sum of the steering: input pushes it up, then the spring and the damping each take a
// share away. If the input adds 1 and the shares are 0.1 and 0.2, a rest value of 0 goes to 1,
// then 0.9, then 0.72. With no input it sinks back towards zero and the kart straightens.
float PlayerController::InputRotate() {
    const float dt = frameTime();
    deltaLerp += delta.x * bodyRotateSpeed * dt * 0.1f;
    deltaLerp -= deltaLerp * (springFactor * dt);
    deltaLerp += (0.0f - deltaLerp) * engine::clamp01(dt * dampingFactor);
    return deltaLerp;
}

void PlayerController::BodyRotate(float value) {
    Karts* kart = CurrentKart();
    if (!kart) return;
    const float dt = frameTime();
    const float angle = bodyRotateMultiplier * value;
    const engine::Quat roll = engine::quatFromEuler({0.0f, 0.0f, angle});
    const engine::Quat yaw = engine::quatFromEuler({0.0f, angle, 0.0f});
    auto turn = [](const engine::Ref<engine::GameObject>& part, const engine::Quat& to,
                   float fraction) {
        if (!part) return;
        engine::Transform& t = part->transform();
        t.setLocalRotation(slerpClamped(t.localRotation(), to, fraction));
    };
    // The parts follow the same angle at different paces. With bodyRotateSpeed 6 at 60 frames a
    // second, Chibi closes 0.5 of its gap each frame, Body 0.03 and KartParent 0.1; the first two
    // roll while the parent yaws.
    turn(kart->Chibi, roll, bodyRotateSpeed * 5.0f * dt);
    turn(kart->Body, roll, bodyRotateSpeed * 0.3f * dt);
    turn(kart->KartParent, yaw, bodyRotateSpeed * dt);
}

// Limits x alone and writes the position only when it was outside. clampValue must not be
// negative, as std::clamp needs its lower bound to be no greater than its upper one.
void PlayerController::ClampPos() {
    engine::Transform& t = transform();
    const engine::Vec3 p = t.position();
    const float x = std::clamp(p.x, -clampValue, clampValue);
    if (x != p.x) t.setPosition({x, p.y, p.z});
}

int PlayerController::CurrentKartIndex() const {
    // XPReqList may define more levels than there are models; the last model then stays in use.
    // With three models, level 5 gives index 2.
    return std::clamp(FindKartLevel(), 0, LastKartIndex());
}

int PlayerController::LastKartIndex() const {
    return std::max(static_cast<int>(KartList.size()) - 1, 0);
}

// LastKartIndex gives 0 even for an empty list, so the size is checked here and null is returned.
// The pointer leads into KartList and must not be kept across a change to that list.
PlayerController::Karts* PlayerController::CurrentKart() {
    const auto index = static_cast<std::size_t>(CurrentKartIndex());
    return index < KartList.size() ? &KartList[index] : nullptr;
}

// ---- Orb stack -------------------------------------------------------------------------------

float PlayerController::bulletOrbValue() {
    EX_IncrementalManager* upgrades = EX_IncrementalManager::Instance();
    const Incremental* bullet = upgrades ? upgrades->FindIncremental("Bullet") : nullptr;
    if (!bullet) {
        engine::Log::warning("No \"Bullet\" upgrade; orbs start at value 1");
        return 1.0f;
    }
    // The upgrade's level counts from zero here, so level 0 gives an orb worth 1 and level 4 one
    // worth 5.
    return static_cast<float>(bullet->level) + 1.0f;
}

void PlayerController::AddOrb(float value, OrbTypes type) {
    orbList.insert(orbList.begin(), Orbs{type, value});
    // The new entry goes in at the front and moves the others back one place, so the index moves
    // too and still marks the starting orb.
    if (startOrbIndex_ >= 0) ++startOrbIndex_;
}

// The queue is a ring: the front entry moves to the back and is returned, so orbs are reused
// rather than used up. From [A, B, C] with the start index at 0, the result is A, the queue
// becomes [B, C, A] and the index 2.
PlayerController::Orbs PlayerController::FindNextOrb() {
    if (orbList.empty()) {
        engine::Log::warning("The orb queue is empty; refilling with a plain bullet orb");
        // This stand-by orb is not put in the queue, which stays empty.
        return Orbs{OrbTypes::Bullet, bulletOrbValue()};
    }
    std::rotate(orbList.begin(), orbList.begin() + 1, orbList.end());
    if (startOrbIndex_ >= 0)
        startOrbIndex_ =
            startOrbIndex_ == 0 ? static_cast<int>(orbList.size()) - 1 : startOrbIndex_ - 1;
    return orbList.back();
}

void PlayerController::AddOrbsAtStart(float value, OrbTypes type) {
    AddOrb(value, type);
    // Set after AddOrb, when the starting entry is at the front. SetStartOrbs later uses this
    // index to raise its value.
    startOrbIndex_ = 0;
    if (!OrbPrefab) return;
    engine::World& world = engine::context::world();
    for (std::size_t i = 0; i < kCarriedOrbs && i < OrbHolderList.size(); ++i) {
        engine::GameObject* holder = OrbHolderList[i].get();
        if (!holder) continue;
        engine::GameObject& copy = world.instantiate(*OrbPrefab, &holder->transform());
        PlayerOrb* orb = copy.getComponent<PlayerOrb>();
        if (!orb) {
            engine::Log::warning("OrbPrefab '" + OrbPrefab->name() + "' has no PlayerOrb");
            world.destroy(copy);
            // Further copies of the same prefab would lack the component too, so the loop ends
            // here.
            return;
        }
        orb->OrbValue = value;
        orb->OrbType = type;
        OrbObjList.emplace_back(orb);
    }
}

// Moves the front orb to the back: [a, b, c, d] becomes [b, c, d, a]. The others slide one holder
// forward while the used orb shrinks, takes its next type and value from the queue and pops up
// again at the back.
void PlayerController::SlideOrbs() {
    if (OrbObjList.empty()) return;
    engine::TweenEngine& tweens = engine::context::tweens();
    std::rotate(OrbObjList.begin(), OrbObjList.begin() + 1, OrbObjList.end());
    const engine::Ref<PlayerOrb> moved = OrbObjList.back();
    isOrbsSliding = true;
    const std::size_t last = OrbObjList.size() - 1;
    for (std::size_t i = 0; i < OrbObjList.size(); ++i) {
        PlayerOrb* orb = OrbObjList[i].get();
        engine::GameObject* holder = i < OrbHolderList.size() ? OrbHolderList[i].get() : nullptr;
        if (!orb || !holder) continue;
        // The orb changes holder first; the move to local zero then brings it to the new holder
        // even while that holder is itself moving.
        orb->transform().setParent(&holder->transform(), true);
        if (i != last) tweens.localMove(orb->gameObject(), engine::Vec3(0.0f), kOrbSlideSeconds);
    }
    if (PlayerOrb* orb = moved.get()) {
        tweens.scale(orb->gameObject(), 0.01f, kOrbSlideSeconds);
        const engine::Ref<PlayerController> self(this);
        tweens.localMoveZ(orb->gameObject(), 0.75f, kOrbSlideSeconds)
            .setRelative()
            .onComplete([self, moved] {
                PlayerController* kart = self.get();
                PlayerOrb* refilled = moved.get();
                if (!kart || !refilled) return;
                // Drawn only once the orb has shrunk, so the change of type happens while it is
                // almost invisible.
                const Orbs entry = kart->FindNextOrb();
                refilled->OrbType = entry.type;
                refilled->OrbValue = entry.value;
                refilled->SetOrb();
                refilled->transform().setLocalPosition(engine::Vec3(0.0f));
                refilled->transform().setLocalScale(engine::Vec3(kOrbPopStartScale));
                engine::context::tweens()
                    .scale(refilled->gameObject(), kOrbScale, kOrbPopSeconds)
                    .setEase(engine::Ease::OutBack);
            });
    }
    const engine::Ref<PlayerController> self(this);
    // A separate timer clears the flag, so firing resumes even if the used orb is gone and its
    // tween never completes.
    EX_TimeManager::After(kOrbSlideSeconds, [self] {
        if (PlayerController* kart = self.get()) kart->isOrbsSliding = false;
    });
}

void PlayerController::SortOrbs() {
    Karts* kart = CurrentKart();
    if (!kart) return;
    const float follow = engine::clamp01(OrbLerpSpeed);
    engine::Vec3 ahead(0.0f);
    // The first holder sits on its anchor; each later one keeps its anchor's z but chases the
    // holder ahead in x and y, so the stack bends like a tail. With a follow of 0.5 and the leader
    // at x 2, two holders at x 0 move to 1 and 0.5.
    for (std::size_t i = 0; i < OrbHolderList.size(); ++i) {
        engine::GameObject* holder = OrbHolderList[i].get();
        engine::GameObject* anchor =
            i < kart->OrbPosList.size() ? kart->OrbPosList[i].get() : nullptr;
        if (!holder || !anchor) return;
        engine::Transform& t = holder->transform();
        if (i == 0) {
            t.setPosition(anchor->transform().position());
        } else {
            const engine::Vec3 p = t.position();
            t.setPosition({p.x + (ahead.x - p.x) * follow, p.y + (ahead.y - p.y) * follow,
                           anchor->transform().position().z});
        }
        // Read after the move, so the next holder chases the new position.
        ahead = t.position();
    }
}

void PlayerController::SetStartOrbs() {
    const float value = bulletOrbValue();
    engine::TweenEngine& tweens = engine::context::tweens();
    for (std::size_t i = 0; i < kCarriedOrbs && i < OrbObjList.size(); ++i) {
        PlayerOrb* orb = OrbObjList[i].get();
        if (!orb) continue;
        orb->OrbValue = value;
        orb->SetOrb();
        // The pulse below is relative to the present scale, so a tween under way is finished
        // first; otherwise the pulse would start from a half-grown size.
        tweens.complete(orb->gameObject());
        // Grows by 0.075 and back, starting 0.1 s later for each orb, so the pulse runs down the
        // stack.
        tweens.scale(orb->gameObject(), 0.075f, 0.075f)
            .setRelative()
            .setLoops(2, engine::LoopType::Yoyo)
            .setDelay(static_cast<float>(i) / 10.0f);
    }
    // The queue entry is raised as well, otherwise the next refill from it would bring the old
    // value back.
    if (startOrbIndex_ >= 0 && static_cast<std::size_t>(startOrbIndex_) < orbList.size())
        orbList[static_cast<std::size_t>(startOrbIndex_)].value = value;
}

PlayerOrb* PlayerController::CurrentOrb() const {
    return OrbObjList.empty() ? nullptr : OrbObjList.front().get();
}

// ---- Auto-fire -------------------------------------------------------------------------------

void PlayerController::Shoot() {
    const EX_GameManager* game = EX_GameManager::Instance();
    // These checks come before the timer, so no charge builds up while the kart is stunned,
    // airborne or sliding its orbs.
    if (isStunned || isOrbsSliding || !grounded || (game && game->GameFinished)) return;
    if (shootTimer >= 1.0f) {
        shootTimer = 0.0f;
        // Read before SlideOrbs, which puts the next orb in the front holder. The values are then
        // copied into the callback, so refilling the orb cannot change the bullet.
        const PlayerOrb* front = frontCarriedOrb();
        const OrbTypes element = front ? front->OrbType : OrbTypes::Bullet;
        const float value = front ? front->OrbValue : 0.0f;
        engine::Trace::emit(
            "shot", {{"element", std::string_view(OrbTypeName(element))}, {"value", value}});
        SlideOrbs();
        // Update does not call Shoot while this is false, so the launch delay adds to the charge
        // time: at a rate of 2, shots come about 0.5 + 0.1 s apart.
        canShoot = false;
        const engine::Ref<PlayerController> self(this);
        EX_TimeManager::After(kShotLaunchSeconds, [self, element, value] {
            PlayerController* kart = self.get();
            if (!kart) return;
            kart->canShoot = true;
            kart->launchBullet(element, value);
        });
    }
    const PlayerStatManager* stats = PlayerStatManager::Instance();
    shootTimer += frameTime() * (stats ? stats->BulletRate() : 1.0f);
}

// Looks at what hangs from the first holder in the scene rather than at the order of OrbObjList,
// which CurrentOrb uses.
PlayerOrb* PlayerController::frontCarriedOrb() const {
    const engine::GameObject* holder = OrbHolderList.empty() ? nullptr : OrbHolderList[0].get();
    return holder ? holder->getComponentInChildren<PlayerOrb>() : nullptr;
}

void PlayerController::launchBullet(OrbTypes element, float value) {
    ObjectPool* pool = ObjectPool::Instance();
    engine::GameObject* muzzle = BulletSpawnPos.get();
    if (!pool || !BulletPrefab || !muzzle) return;
    engine::GameObject* bullet =
        pool->GetPooledObject(*BulletPrefab, muzzle->transform().position(),
                              engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr);
    BulletBehaviour* behaviour = bullet ? bullet->getComponent<BulletBehaviour>() : nullptr;
    if (!behaviour) return;
    // Type and damage are set before SetBullet, because a pooled bullet may still carry those of
    // an earlier shot.
    behaviour->BulletType = element;
    behaviour->DMG = value;
    behaviour->SetBullet();
    SoundBank::playShot(element);
    showShot();
}

void PlayerController::showShot() {
    if (engine::GameObject* flash = MuzzleFlash.get()) {
        if (auto* system = flash->getComponent<engine::ParticleSystem>()) system->play();
    }
    const Karts* kart = CurrentKart();
    engine::GameObject* model = kart ? kart->KartParent.get() : nullptr;
    if (!model) return;
    // Finish the last squash first, so overlapping shots never leave the model out of shape.
    engine::TweenEngine& tweens = engine::context::tweens();
    tweens.complete(kShotSquashId);
    const engine::Vec3 rest = model->transform().localScale();
    // One loop out and one back, 0.12 s in all: a model at scale 1 goes to 1.08 wide and 0.88
    // high, then returns.
    tweens.scale(*model, rest * kShotSquash, kShotSquashSeconds)
        .setLoops(2, engine::LoopType::Yoyo)
        .setId(kShotSquashId);
}

// ---- Evolution -------------------------------------------------------------------------------

int PlayerController::FindKartLevel() const {
    // Worked out from the XP at each call and not stored. Changing the XP therefore changes
    // CurrentKart at once, while the visible model waits for SetKart.
    return KartEvolution::of(CurrentKartXP, XPReqList).level;
}

float PlayerController::FindFillAmount() const {
    return KartEvolution::of(CurrentKartXP, XPReqList).fill;
}

void PlayerController::SetKart(bool start) {
    const Karts* previous = nullptr;
    for (const Karts& kart : KartList) {
        engine::GameObject* root = kart.KartParent.get();
        if (!root) continue;
        // The model still showing is remembered before everything is hidden; it is the one the new
        // choice is compared with.
        if (root->activeSelf()) previous = &kart;
        root->setActive(false);
    }
    Karts* current = CurrentKart();
    if (!current) {
        engine::Log::warning("PlayerController has no kart model for index " +
                             std::to_string(CurrentKartIndex()));
        return;
    }
    if (current->KartParent) current->KartParent->setActive(true);
    // Ends quietly at the start or when the model is unchanged, so gaining XP within a level sets
    // off no effects.
    if (start || previous == current) return;
    const EX_GameManager* game = EX_GameManager::Instance();
    // Listeners hear of an evolution only before the game has started; the trace, sound and
    // effects below follow in either case.
    if (game && !game->GameStarted) game->KartEvolve.invoke();
    engine::Trace::emit("evolve", {{"kart", CurrentKartIndex()}});
    SoundBank::play(Sound::Evolve);
    playEvolveEffects();
}

void PlayerController::playEvolveEffects() {
    engine::GameObject* particle = EvolveParticle.get();
    if (auto* system = particle ? particle->getComponent<engine::ParticleSystem>() : nullptr)
        system->play();
    engine::TweenEngine& tweens = engine::context::tweens();
    tweens.complete(kEvolvePopId);
    // This pop scales the kart object itself, while a shot's squash scales the model's KartParent,
    // so the two tweens do not overwrite each other.
    tweens.scale(gameObject(), 0.1f, 0.1f)
        .setRelative()
        .setLoops(2, engine::LoopType::Yoyo)
        .setId(kEvolvePopId);
    SpawnText("EVOLVED!", kEvolveTextColor);
}

void PlayerController::SpawnText(const std::string& text, const engine::Color& color) {
    engine::GameObject* parent = CanvasT.get();
    if (!EvolveText || !parent) {
        engine::Log::warning("PlayerController cannot show \"" + text +
                             "\": no EvolveText or CanvasT");
        return;
    }
    // Texts come from the pool (one flies at every pickup and gate) and go back when they fade.
    ObjectPool* pool = ObjectPool::Instance();
    engine::GameObject* copy =
        pool ? pool->GetPooledObject(*EvolveText, parent->transform()) : nullptr;
    if (!copy) return;  // the pool has said why
    engine::GameObject& floating = *copy;
    // A reused text still has the scale its last flight ended with, so the prefab's own is
    // restored first.
    floating.transform().setLocalScale(EvolveText->transform().localScale());
    engine::Random& random = engine::context::random();
    // A small random offset and tilt keep texts spawned close together from lying exactly on top
    // of one another.
    const float x = random.range(-0.35f, 0.35f);
    const float y = random.range(0.0f, 0.05f);
    floating.transform().setLocalPosition({x, y, 0.0f});
    floating.transform().setLocalEulerAngles({0.0f, 0.0f, random.range(-10.0f, 10.0f)});
    // Held as a Ref because the fade reads and writes the label long after this method returns.
    // Without a label the tweens still run, so the object still goes back to the pool.
    const engine::Ref<engine::Label> label(floating.getComponentInChildren<engine::Label>(true));
    if (!label) {
        engine::Log::warning("EvolveText '" + EvolveText->name() + "' has no Label");
    } else {
        label->text = text;
        label->color = color;
    }
    engine::TweenEngine& tweens = engine::context::tweens();
    // The scale runs from 0 to 0.25 s, the rise from 0.25 to 1.25 s and the fade from 0.75 to 1.25
    // s, so the text vanishes as it stops rising.
    tweens.scale(floating, 0.5f, 0.25f);
    tweens.moveY(floating, 0.2f, 1.0f).setDelay(0.25f).setRelative();
    const engine::Ref<engine::GameObject> object(&floating);
    // Same colour with zero alpha, so the text fades out without shifting hue.
    const engine::Color faded{color.x, color.y, color.z, 0.0f};
    tweens
        .colorProperty(
            floating, [label] { return label ? label->color : engine::Color(0.0f); },
            [label](const engine::Color& c) {
                if (label) label->color = c;
            },
            faded, 0.5f)
        .setDelay(0.75f)
        .onComplete([object] {
            // The pool is looked up again at the end of the fade, as it or the text may have gone
            // in the meantime.
            ObjectPool* owner = ObjectPool::Instance();
            if (object && owner) owner->ReturnPooledObject(*object);
        });
}

// Running state such as shootTimer, deltaLerp and orbList is not offered to the visitor; a new
// field that visitors should see has to be added here.
void PlayerController::reflect(engine::FieldVisitor& v) {
    v.field("clampValue", clampValue);
    v.field("canMove", canMove);
    v.field("isStunned", isStunned);
    v.field("canShoot", canShoot);
    v.field("runSpeedSideways", runSpeedSideways);
    v.field("airSpeedSideways", airSpeedSideways);
    v.field("DefaultSpeed", DefaultSpeed);
    v.field("BoostSpeed", BoostSpeed);
    v.field("CarSpeed", CarSpeed);
    v.field("ObstacleHit", ObstacleHit);
    v.field("HasBoost", HasBoost);
    v.field("RotateWheels", RotateWheels);
    v.field("currentSpeed", currentSpeed);
    v.field("OrbHolderList", OrbHolderList);
    v.field("OrbPrefab", OrbPrefab);
    v.field("OrbLerpSpeed", OrbLerpSpeed);
    v.field("BulletPrefab", BulletPrefab);
    v.field("BulletSpawnPos", BulletSpawnPos);
    v.field("MuzzleFlash", MuzzleFlash);
    v.field("KartList", KartList);
    v.field("XPReqList", XPReqList);
    v.field("CurrentKartXP", CurrentKartXP);
    v.field("StunnedParticle", StunnedParticle);
    v.field("BoostParticle", BoostParticle);
    v.field("WheelDust", WheelDust);
    v.field("EvolveParticle", EvolveParticle);
    v.field("BulletEvolveParticle", BulletEvolveParticle);
    v.field("bodyRotateSpeed", bodyRotateSpeed);
    v.field("bodyRotateMultiplier", bodyRotateMultiplier);
    v.field("dampingFactor", dampingFactor);
    v.field("springFactor", springFactor);
    v.field("CanvasT", CanvasT);
    v.field("EvolveText", EvolveText);
}

}  // namespace game

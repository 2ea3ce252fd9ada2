// What interrupts the kart: objects it knocks away, the barricade, stuns, the banana skid and the
// crash into a finish wall.

#include <string_view>

#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "engine/services/Trace.h"
#include "engine/tween/TweenEngine.h"
#include "game/player/EX_CameraManager.h"
#include "game/player/PlayerController.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundBank.h"
#include "game/track/ThrowAhead.h"

namespace game {

namespace {

// The ease of every turn of a stun's wobble and a banana's spin.
constexpr engine::Ease kSwing = engine::Ease::OutQuad;

// Added to the z of the object that is hit, not to the kart's: an object standing at z 40 is
// thrown toward z 48.
constexpr float kKnockedAhead = 8.0f;
constexpr float kRecoverSeconds = 2.0f;
// A squashed peel keeps this share of its height.
constexpr float kSquashedPeel = 0.2f;

engine::TweenEngine& tweens() {
    return engine::context::tweens();
}

engine::Random& random() {
    return engine::context::random();
}

}  // namespace

// Gives null when the kart has no child, so callers need a path that works without a model to
// turn.
engine::GameObject* PlayerController::visualRoot() const {
    engine::Transform* root = transform().child(0);
    return root ? &root->gameObject() : nullptr;
}

// The object flies off from its own place, while the hit effect is put 1.25 ahead of the kart,
// where the contact is seen. The kart is not stunned or slowed here.
void PlayerController::knockAway(engine::GameObject& object, float jumpPower) {
    ThrowAhead(object, object.transform().position().z + kKnockedAhead, jumpPower);
    const engine::Vec3 p = transform().position();
    if (auto* particles = ParticleManager::Instance())
        particles->InsParticle(particles->HitParticle, {p.x, p.y, p.z + 1.25f}, 2.0f);
}

void PlayerController::hitBarricade(engine::GameObject& barricade) {
    SoundBank::play(Sound::Hit);
    const engine::Vec3 p = transform().position();
    if (auto* particles = ParticleManager::Instance())
        particles->InsParticle(particles->HitParticle, {p.x, p.y, p.z + 1.25f}, 2.0f);
    if (auto* camera = EX_CameraManager::Instance()) camera->CamShake(0.25f, 0.15f, 40, 90);
    engine::context::haptics().playConstant(0.4f, 0.1f, 0.125f);
    const engine::Transform& pieces = barricade.transform();
    // A barricade with fewer than two children still gives the sound, shake and stun, but nothing
    // is thrown. With the first piece at z 50, both are thrown toward z 58.
    if (pieces.childCount() >= 2) {
        // Both pieces land level with each other, ahead of where the first one stood.
        const float aheadZ = pieces.child(0)->position().z + kKnockedAhead;
        for (std::size_t i = 0; i < 2; ++i) ThrowAhead(pieces.child(i)->gameObject(), aheadZ, 3.0f);
    }
    // A stun already running keeps its own course: a second one would start another wobble on the
    // same model and end the stun twice.
    if (!isStunned) StunPlayer("barricade");
}

// Sets the stunned state at once and lets a chain of three turns end it: yaw 10, then -5, then 0,
// each 0.25 seconds, so endStun comes after 0.75 seconds. Each turn is started by the end of the
// one before, and the last of them is what clears isStunned.
void PlayerController::StunPlayer(std::string_view cause) {
    engine::Trace::emit("stun", {{"cause", cause}});
    if (StunnedParticle) StunnedParticle->setActive(true);
    isStunned = true;
    engine::GameObject* root = visualRoot();
    // Without a model there is no turn whose end could call endStun, so the stun is ended right
    // here instead of lasting for good.
    if (!root) {
        endStun();
        return;
    }
    const engine::Ref<PlayerController> self(this);
    const engine::Ref<engine::GameObject> wobble(root);
    tweens()
        .localRotate(*root, {0.0f, 10.0f, 0.0f}, 0.25f)
        .setEase(kSwing)
        .onComplete([self, wobble] {
            // The kart or its model can be destroyed while a turn runs, so each step holds
            // references and tests them before it touches either.
            if (!self || !wobble) return;
            tweens()
                .localRotate(*wobble, {0.0f, -5.0f, 0.0f}, 0.25f)
                .setEase(kSwing)
                .onComplete([self, wobble] {
                    if (!self || !wobble) return;
                    tweens()
                        .localRotate(*wobble, engine::Vec3(0.0f), 0.25f)
                        .setEase(kSwing)
                        .onComplete([self] {
                            if (self) self->endStun();
                        });
                });
        });
}

// Control comes back at once, but speed returns over kRecoverSeconds. CarSpeed is read anew at
// each step: from 4 toward 24 the halfway speed is 14, and if CarSpeed drops to 14 meanwhile the
// same step gives 9. At the last step the formula yields CarSpeed itself.
void PlayerController::endStun() {
    if (StunnedParticle) StunnedParticle->setActive(false);
    isStunned = false;
    // Toward the speed the kart should have at each step, not the one it had as the stun ended: a
    // boost that ends meanwhile must not leave the kart at the boost speed.
    const engine::Ref<PlayerController> self(this);
    // Captured once as the fixed start of the blend; reading currentSpeed inside the callback
    // would feed each result into the next.
    const float from = currentSpeed;
    tweens().value(0.0f, 1.0f, kRecoverSeconds, [self, from](float recovered) {
        if (self) self->currentSpeed = from + (self->CarSpeed - from) * recovered;
    });
}

// Spins the kart instead of wobbling it, with the orb column moved off the model for that time.
// The turns take 1, 0.125 and 0.125 seconds, so endStun follows after 1.25 seconds, and the column
// goes back just before it.
void PlayerController::BananaSlip(engine::GameObject& peel) {
    engine::Trace::emit("stun", {{"cause", std::string_view("banana")}});
    const engine::Ref<engine::GameObject> squashed(&peel);
    // The tween's values are ignored; it serves as a 0.15 second wait before the peel is
    // flattened. The peel may be gone by then, hence the test.
    tweens().value(0.0f, 100.0f, 0.15f, [](float) {}).onComplete([squashed] {
        if (!squashed) return;
        engine::Transform& t = squashed->transform();
        const engine::Vec3 s = t.localScale();
        t.setLocalScale({s.x, s.y * kSquashedPeel, s.z});
    });
    if (StunnedParticle) StunnedParticle->setActive(true);
    isStunned = true;
    Karts* kart = CurrentKart();
    engine::GameObject* root = visualRoot();
    // The column is not a field of its own: it is reached as the parent of the model's first orb
    // anchor, so an empty OrbPosList means there is no column to move.
    engine::GameObject* firstAnchor =
        kart && !kart->OrbPosList.empty() ? kart->OrbPosList[0].get() : nullptr;
    engine::Transform* column = firstAnchor ? firstAnchor->transform().parent() : nullptr;
    // The column's parent is required as well, since the last step must put the column back under
    // it. When something is missing the spin is skipped and the stun ends at once, before anything
    // has been moved.
    if (!root || !column || !column->parent()) {
        endStun();
        return;
    }
    // The orb column rides on the kart itself while the model spins, so the orbs keep trailing.
    const engine::Ref<engine::GameObject> orbColumn(&column->gameObject());
    const engine::Ref<engine::GameObject> columnParent(&column->parent()->gameObject());
    column->setParent(&transform(), true);
    if (kart->Chibi) tweens().localRotate(*kart->Chibi, {0.0f, 0.0f, -15.0f}, 0.25f);
    const engine::Ref<PlayerController> self(this);
    const engine::Ref<engine::GameObject> spin(root);
    // Two full turns and 10 degrees more: from yaw 0, -730 leaves the model facing -10. The next
    // turns swing it over to 5 and settle it at 0, so the skid ends with a small sway.
    tweens()
        .localRotate(*root, {0.0f, -730.0f, 0.0f}, 1.0f, engine::RotateMode::FullTurn)
        .setRelative()
        .setEase(kSwing)
        .onComplete([self, spin, orbColumn, columnParent] {
            if (!self || !spin) return;
            tweens()
                .localRotate(*spin, {0.0f, 5.0f, 0.0f}, 0.125f)
                .setEase(kSwing)
                .onComplete([self, spin, orbColumn, columnParent] {
                    if (!self || !spin) return;
                    // Looked up again rather than captured, because the kart's level, and with it
                    // the model shown, can change during the spin.
                    Karts* model = self->CurrentKart();
                    if (model && model->Chibi)
                        tweens().localRotate(*model->Chibi, engine::Vec3(0.0f), 0.125f);
                    tweens()
                        .localRotate(*spin, engine::Vec3(0.0f), 0.125f)
                        .setEase(kSwing)
                        .onComplete([self, orbColumn, columnParent] {
                            if (!self) return;
                            // Only the column's return depends on these two references; endStun
                            // below runs without them, so a lost column cannot leave the kart
                            // stunned.
                            if (orbColumn && columnParent) {
                                engine::Transform& t = orbColumn->transform();
                                t.setParent(&columnParent->transform(), true);
                                // Written after the column has its old parent back, because the
                                // offset is measured in that parent's space.
                                t.setLocalPosition({0.0f, 0.0f, -2.3f});
                            }
                            self->endStun();
                        });
                });
        });
}

// Throws the kart 2 units back in a short hop and turns it by a random yaw between -20 and 20 over
// the same half second. It sets no stun and does not end the run itself.
void PlayerController::FinWallCrash() {
    SoundBank::play(Sound::Crash);
    // The body is made kinematic before the tweens start, so that they and not the physics decide
    // where the kart goes.
    if (engine::Rigidbody* body = playerRb.get()) body->isKinematic = true;
    engine::GameObject& self = gameObject();
    const engine::Vec3 p = transform().position();
    tweens().jump(self, {p.x, p.y, p.z - 2.0f}, 1.0f, 1, 0.5f);
    const float yaw = static_cast<float>(random().range(-20, 20));
    tweens().rotate(self, {0.0f, yaw, 0.0f}, 0.5f);
    Karts* kart = CurrentKart();
    if (!kart) return;
    // Clears any lean or turn left on the model's parts, so that the crash pose comes from the
    // kart's own yaw. Parts that are not set are passed over.
    for (const engine::Ref<engine::GameObject>& part :
         {kart->Body, kart->Chibi, kart->KartParent}) {
        if (part) part->transform().setRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

}  // namespace game

/*
 * Steers a running character by dragging: each frame in the Play state Update turns the drag into
 * a heading, sets the body's velocity along it and keeps x within the track. pos1 holds the
 * pointer of the frame before, and holding and initWalk remember whether a drag is on and whether
 * one has ever begun. Without a drag, the heading drifts back to straight ahead if autoCentering
 * is on.
 */
#include "game/player/PlayerRunnerController.h"

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/Animator.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"
#include "game/core/RunnerGameManager.h"

namespace game {

namespace {

constexpr float kCenteringFraction = 0.05f;

}  // namespace

void PlayerRunnerController::Start() {
    rb = engine::Ref(getComponent<engine::Rigidbody>());
    anim = engine::Ref(getComponent<engine::Animator>());
    if (!rb)
        engine::Log::error("PlayerRunnerController on '" + gameObject().name() +
                           "' has no Rigidbody: it cannot run");
    if (!anim)
        engine::Log::error("PlayerRunnerController on '" + gameObject().name() +
                           "' has no Animator to show the running");
}

void PlayerRunnerController::Update() {
    const RunnerGameManager* game = RunnerGameManager::Instance();
    if (!game || game->state != RunnerGameManager::STATE::Play) return;
    const engine::Input& input = engine::context::input();
    const engine::Vec2 pointer = game->GetMousePosition();
    // The press comes before the hold test, so the first frame already turns, with a pointer
    // change of zero because press has just stored the same position.
    if (input.mouseButtonDown()) press(pointer);
    if (input.mouseButton() && holding) {
        turn(pointer);
    } else {
        coast();
    }
    clampX();
    // Last on purpose: release may zero the velocity, and a run() after it in the same frame would
    // set the character moving again.
    if (input.mouseButtonUp()) release();
}

void PlayerRunnerController::press(engine::Vec2 pointer) {
    pos1 = engine::Vec3(pointer, 0.0f);
    initWalk = true;
    setRunning(true);
    holding = true;
}

void PlayerRunnerController::turn(engine::Vec2 pointer) {
    pos2 = engine::Vec3(pointer, 0.0f);
    const float previousX = pos1.x;
    pos1 = pos2;
    const float dt = engine::context::time().deltaTime();
    // Scaled by the frame time: with sensitivity 6 and a frame of 0.02 seconds, a pointer change
    // of 0.01 turns the character by 1.2 degrees.
    const float turned =
        transform().eulerAngles().y + (pos2.x - previousX) * sensitivity * dt * 1000.0f;
    const float heading = RunnerGameManager::ClampAngle(turned, -rotateClamp, rotateClamp);
    setHeading(heading);
    run();
    if (const engine::Rigidbody* body = rb.get()) {
        engine::Trace::emit("runner", {{"heading", RunnerGameManager::ConvertAngle(heading)},
                                       {"vx", body->velocity.x},
                                       {"vz", body->velocity.z}});
    }
}

void PlayerRunnerController::coast() {
    if (autoCentering) {
        const float heading = transform().eulerAngles().y;
        const float towardZero = RunnerGameManager::ConvertAngle(engine::wrapDegrees(-heading));
        // Takes a twentieth of the turn that is left, so a heading of 20 goes to 19, then 18.05:
        // quick at first, gentle near zero.
        setHeading(heading + towardZero * kCenteringFraction);
    }
    // initWalk keeps the character standing until the first press, even with keepWalking on.
    if (keepWalking && initWalk) run();
}

void PlayerRunnerController::release() {
    holding = false;
    if (keepWalking) return;
    if (engine::Rigidbody* body = rb.get()) body->velocity = engine::Vec3(0.0f);
    setRunning(false);
}

void PlayerRunnerController::run() {
    if (engine::Rigidbody* body = rb.get()) body->velocity = transform().forward() * speed;
}

void PlayerRunnerController::setHeading(float degrees) {
    const engine::Vec3 angles = transform().eulerAngles();
    transform().setEulerAngles({angles.x, degrees, angles.z});
}

void PlayerRunnerController::setRunning(bool running) {
    if (engine::Animator* animator = anim.get()) animator->SetBool("Running", running);
}

void PlayerRunnerController::clampX() {
    const engine::Vec3 p = transform().position();
    const float x = std::clamp(p.x, -xPosClamp, xPosClamp);
    if (x != p.x) transform().setPosition({x, p.y, p.z});
}

void PlayerRunnerController::reflect(engine::FieldVisitor& v) {
    v.field("autoCentering", autoCentering);
    v.field("keepWalking", keepWalking);
    v.field("sensitivity", sensitivity);
    v.field("speed", speed);
    v.field("rotateClamp", rotateClamp);
    v.field("xPosClamp", xPosClamp);
}

}  // namespace game

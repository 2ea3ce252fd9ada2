#include "game/player/EX_CameraManager.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/tween/TweenEngine.h"
#include "game/core/EX_GameManager.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {

constexpr std::size_t kViewpointCount = 5;
// Jumps and ramps must not lift the view, so the rig always settles at this height.
constexpr float kRigHeight = 1.0f;
// Marks the tweens of a viewpoint change, so that a newer change can stop an older one.
constexpr std::string_view kStateChangeId = "CameraState";
// Marks the shakes, so that a new shake ends the last one and the lens tweens go on.
constexpr std::string_view kShakeId = "CameraShake";

engine::TweenEngine& tweens() {
    return engine::context::tweens();
}

}  // namespace

void EX_CameraManager::Start() {
    if (!CameraParent || !Camera || !target)
        engine::Log::warning("EX_CameraManager needs CameraParent, Camera and target authored");
    if (CameraPositions.size() != kViewpointCount)
        engine::Log::warning("EX_CameraManager has " + std::to_string(CameraPositions.size()) +
                             " CameraPositions; it needs one per camera state (5)");
}

void EX_CameraManager::FixedUpdate() {
    if (!canFollow || !CameraParent || !target) return;
    const EX_GameManager* game = EX_GameManager::Instance();
    const PlayerController* kart = game ? game->player.get() : nullptr;
    if (!kart) return;
    FollowTarget(CameraParent->transform(), target->transform(), kart->clampValue);
}

void EX_CameraManager::FollowTarget(engine::Transform& rig, const engine::Transform& followed,
                                    float clampValue) {
    const engine::Vec3 p = rig.position();
    const engine::Vec3 t = followed.position();
    // Sideways the rig keeps to the middle half of the road, so the road edges stay in view.
    const float halfReach = 0.5f * clampValue;
    const float sideTarget = std::min(std::max(t.x, -halfReach), halfReach);
    const float x = p.x + (sideTarget - p.x) * engine::clamp01(smoothedSpeed / 3.0f);
    const float y = p.y + (kRigHeight - p.y) * engine::clamp01(smoothedSpeed * 0.25f);
    const float z = p.z + (t.z - p.z) * engine::clamp01(smoothedSpeed);
    rig.setPosition({x, y, z});
}

void EX_CameraManager::ChangeCamState(CameraState state, float time) {
    currentCameraState = state;
    const auto index = static_cast<std::size_t>(state);
    engine::GameObject* viewpoint =
        index < CameraPositions.size() ? CameraPositions[index].get() : nullptr;
    if (!Camera || !viewpoint) {
        engine::Log::warning("EX_CameraManager cannot move to camera state " +
                             std::to_string(index) + ": camera or viewpoint missing");
        return;
    }
    // An older, longer change left running would overwrite this one's viewpoint after it ends
    // (a boost ending on the finish line would settle on the boost view).
    tweens().kill(kStateChangeId);
    const engine::Transform& to = viewpoint->transform();
    tweens().localMove(*Camera, to.localPosition(), time).setId(kStateChangeId);
    tweens()
        .localRotate(*Camera, to.localEulerAngles(), time, engine::RotateMode::Shortest)
        .setId(kStateChangeId);
}

void EX_CameraManager::CamShake(float duration, float strength, int vibrato, int randomness) {
    if (!Camera) {
        engine::Log::warning("EX_CameraManager cannot shake: no Camera authored");
        return;
    }
    // Only what moves the camera: a field-of-view tween on the same object runs on.
    tweens().complete(kStateChangeId);
    tweens().complete(kShakeId);
    tweens()
        .shakePosition(*Camera, duration, engine::Vec3(strength), vibrato,
                       static_cast<float>(randomness), true)
        .setId(kShakeId);
}

void EX_CameraManager::reflect(engine::FieldVisitor& v) {
    v.field("canFollow", canFollow);
    v.field("CameraParent", CameraParent);
    v.field("Camera", Camera);
    v.field("target", target);
    v.field("smoothedSpeed", smoothedSpeed);
    v.field("CameraPositions", CameraPositions);
}

}  // namespace game

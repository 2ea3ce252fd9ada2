#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace game {

// The two-level camera rig: the root follows the kart every physics step, and the camera, its
// child, moves between the authored viewpoints and shakes on impacts.
class EX_CameraManager : public Singleton<EX_CameraManager> {
public:
    enum class CameraState : std::int32_t { Idle = 0, Run = 1, Boost = 2, Finish = 3, Win = 4 };

    CameraState currentCameraState = CameraState::Idle;
    bool canFollow = true;
    engine::Ref<engine::GameObject> CameraParent;
    engine::Ref<engine::GameObject> Camera;
    engine::Ref<engine::GameObject> target;
    float smoothedSpeed = 0.35f;
    // One viewpoint per CameraState, in the enumeration's order.
    std::vector<engine::Ref<engine::GameObject>> CameraPositions;

    void Start() override;
    void FixedUpdate() override;

    // The latest change wins: an earlier change still moving stops where it is.
    void ChangeCamState(CameraState state, float time);
    void CamShake(float duration, float strength, int vibrato, int randomness);

    void reflect(engine::FieldVisitor& v) override;

private:
    void FollowTarget(engine::Transform& rig, const engine::Transform& followed, float clampValue);
};

}  // namespace game

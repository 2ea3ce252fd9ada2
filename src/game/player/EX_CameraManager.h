#pragma once

#include <cstdint>

#include "game/core/Singleton.h"

namespace game {

// The camera rig and its viewpoints.
class EX_CameraManager : public Singleton<EX_CameraManager> {
public:
    enum class CameraState : std::int32_t { Idle = 0, Run = 1, Boost = 2, Finish = 3, Win = 4 };

    CameraState state = CameraState::Idle;

    void ChangeCamState(CameraState to, float duration);
};

}  // namespace game

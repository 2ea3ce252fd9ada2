#include "game/player/EX_CameraManager.h"

namespace game {

void EX_CameraManager::ChangeCamState(CameraState to, float) {
    state = to;
}

}  // namespace game

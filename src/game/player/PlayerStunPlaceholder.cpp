#include "game/player/PlayerController.h"

namespace game {

// Stands in for the kart's stun until the stun itself joins this class.
void PlayerController::StunPlayer() {
    isStunned = true;
}

}  // namespace game

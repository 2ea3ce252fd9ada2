#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// The ears of the scene, on the camera: every sound of the game is heard through the enabled
// listener, so switching it off silences the game.
class AudioListener : public Behaviour {};

}  // namespace engine

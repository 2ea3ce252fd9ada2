#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Kept beside ParticleManager for scenes that place it; it has no state and does nothing.
class EX_ParticleManager : public engine::Behaviour {};

}  // namespace game

#pragma once

#include "game/core/OrbTypes.h"

namespace game {

// Something the kart's bullets (and its own burn ticks) damage.
class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void Hit(float DMG, OrbTypes orbType) = 0;
};

}  // namespace game

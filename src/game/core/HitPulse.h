#pragma once

#include <string_view>

#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace game {

// The acknowledgement of a hit, a pickup or a press: the object's scale swells by `swell` over
// `seconds` and settles back the same way. The last pulse on the object is finished first, so
// quick hits never leave it swollen: every pulse starts from and returns to its rest scale.
engine::Tween hitPulse(engine::GameObject& target, float swell, float seconds);

// The same for an object with tweens of its own that must run on (the kart): only the last pulse
// of this id is finished first.
engine::Tween hitPulse(engine::GameObject& target, float swell, float seconds, std::string_view id);

}  // namespace game

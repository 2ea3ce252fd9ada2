#pragma once

namespace engine {
class GameObject;
}

namespace game {

// Throws a small track piece out of the way: one hop of `jumpPower` to a whole number of units
// sideways (-2 to 1) and on to `landingZ`, tumbling to whole random angles, over one second.
void ThrowAhead(engine::GameObject& piece, float landingZ, float jumpPower);

}  // namespace game

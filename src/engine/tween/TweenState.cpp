/*
 * Settles a tween's clock once a step reaches the end of the current play, and works out the
 * progress the last play ends on.
 */
#include "engine/tween/TweenState.h"

#include <algorithm>
#include <cmath>

namespace engine {

ClockStep TweenState::endPlays() {
    double ended = 1.0;  // a zero-length endless tween plays once per step
    if (duration > 0.0f) {
        ended = std::floor(elapsed / duration);
    } else if (!endless()) {
        ended = playsLeft + 1.0;  // zero-length plays all end at once
    }
    if (!endless() && ended > playsLeft) {
        set(Backward, finalProgress() == 0.0f);
        // Cleared only now, since finalProgress() above reads its parity.
        playsLeft = 0;
        elapsed = duration;
        return ClockStep::Ended;
    }
    // With 0.5 s plays, 1.2 s elapsed ends two: a yoyo keeps its direction and 0.2 s carries over.
    const bool odd = std::fmod(ended, 2.0) != 0.0;
    if (loopType == LoopType::Yoyo && odd) set(Backward, !has(Backward));
    if (!endless()) playsLeft -= static_cast<std::int32_t>(ended);
    elapsed = std::clamp(static_cast<float>(elapsed - ended * duration), 0.0f, duration);
    return ClockStep::NewPlay;
}

float TweenState::finalProgress() const {
    const bool flipsLeft = loopType == LoopType::Yoyo && playsLeft % 2 != 0;
    return has(Backward) != flipsLeft ? 0.0f : 1.0f;
}

}  // namespace engine

#pragma once

#include <cstddef>
#include <span>

#include "engine/platform/Haptics.h"

namespace engine {

// What the two rumble motors do for a while: the heavy low one and the sharp high one, 0 to 1.
struct RumblePulse {
    float low = 0.0f;
    float high = 0.0f;
    float seconds = 0.0f;
};

// Plays a pattern of pulses in real time for a device that can only be told "rumble like this
// for so long": it hands out each pulse when its turn comes. A new pattern replaces the old one.
class RumblePlayer {
public:
    // Returns the first pulse, to be played now.
    const RumblePulse* start(std::span<const RumblePulse> pattern);
    // The constant vibration of the haptics interface as one pulse: amplitude 0 to 1, frequency
    // 0 (all heavy motor) to 1 (all sharp motor), duration in seconds.
    const RumblePulse* startConstant(float amplitude, float frequency, float duration);
    // Moves time on; returns the pulse whose turn has come, if any.
    const RumblePulse* advance(float seconds);
    void stop();
    bool playing() const { return !pattern_.empty(); }

    static std::span<const RumblePulse> presetPattern(HapticPreset preset);

private:
    std::span<const RumblePulse> pattern_;
    std::size_t next_ = 0;
    float untilNext_ = 0.0f;
    RumblePulse constant_;
};

}  // namespace engine

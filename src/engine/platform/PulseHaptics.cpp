/*
 * Lets a pulse through when vibration is enabled and a device is open, while RumblePlayer decides
 * which pulse is due; starting and updating both end in play().
 */
#include "engine/platform/PulseHaptics.h"

namespace engine {

void PulseHaptics::playPreset(HapticPreset preset) {
    if (enabled_ && isOpen()) play(player_.start(RumblePlayer::presetPattern(preset)));
}

void PulseHaptics::playConstant(float amplitude, float frequency, float duration) {
    if (enabled_ && isOpen()) play(player_.startConstant(amplitude, frequency, duration));
}

void PulseHaptics::stop() {
    player_.stop();
    if (isOpen()) stopMotors();
}

void PulseHaptics::update(float realSeconds) {
    play(player_.advance(realSeconds));
}

void PulseHaptics::play(const RumblePulse* pulse) {
    // Null means no pulse fell due, so the motors keep doing what they were last told.
    if (pulse) rumble(*pulse);
}

}  // namespace engine

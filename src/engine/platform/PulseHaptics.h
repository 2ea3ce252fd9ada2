#pragma once

#include "engine/platform/Haptics.h"
#include "engine/platform/RumblePlayer.h"

namespace engine {

// Haptics for a device that can only be told "rumble like this for so long" (SDL's rumble, the
// browser's Vibration API): patterns are played pulse by pulse as their turns come. Switched
// off, or with nothing open to rumble, every request is a quiet no-op.
class PulseHaptics : public Haptics {
public:
    void playPreset(HapticPreset preset) final;
    void playConstant(float amplitude, float frequency, float duration) final;
    void stop() final;
    void setEnabled(bool enabled) final { enabled_ = enabled; }
    bool enabled() const final { return enabled_; }
    void update(float realSeconds) final;

    virtual bool isOpen() const = 0;

protected:
    // Plays one pulse now, in place of what plays.
    virtual void rumble(const RumblePulse& pulse) = 0;
    virtual void stopMotors() = 0;
    // Forgets the pattern in progress (the device is closing).
    void forgetPattern() { player_.stop(); }

private:
    void play(const RumblePulse* pulse);

    RumblePlayer player_;
    bool enabled_ = true;
};

}  // namespace engine

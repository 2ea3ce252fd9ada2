#pragma once

#include "engine/platform/Haptics.h"
#include "engine/platform/RumblePlayer.h"

namespace engine {

// Vibration through the browser's Vibration API, where there is one (phones' Chrome and Firefox;
// not Safari, not desktops). It has one motor: each pulse vibrates with the stronger of the two
// motors' parts for its length. Without the API every request is a quiet no-op.
class WebHaptics final : public Haptics {
public:
    // False, with one info line, when the browser cannot vibrate.
    bool open();
    bool isOpen() const { return open_; }

    void playPreset(HapticPreset preset) override;
    void playConstant(float amplitude, float frequency, float duration) override;
    void stop() override;
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool enabled() const override { return enabled_; }
    void update(float realSeconds) override;

private:
    void rumble(const RumblePulse* pulse);

    RumblePlayer player_;
    bool open_ = false;
    bool enabled_ = true;
};

}  // namespace engine

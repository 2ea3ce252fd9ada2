#pragma once

#include "engine/platform/PulseHaptics.h"

namespace engine {

// Vibration through the browser's Vibration API, where there is one (phones' Chrome and Firefox;
// not Safari, not desktops). It has one motor and no strength: a pulse vibrates for its length
// when either motor's part of it would be felt. Without the API every request is a quiet no-op.
class WebHaptics final : public PulseHaptics {
public:
    // False, with one info line, when the browser cannot vibrate.
    bool open();
    bool isOpen() const override { return open_; }

private:
    void rumble(const RumblePulse& pulse) override;
    void stopMotors() override;

    bool open_ = false;
};

}  // namespace engine

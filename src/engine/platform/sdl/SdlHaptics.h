#pragma once

#include <memory>

#include "engine/platform/PulseHaptics.h"

namespace engine {

// Vibration through SDL's rumble: the device's own haptic motor where it has one, else the
// first game controller that can rumble. Without either every request is a quiet no-op.
class SdlHaptics final : public PulseHaptics {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    // Call on the thread that runs the window. False, with one info line, when nothing can
    // rumble.
    bool open();
    void close();
    bool isOpen() const override;

private:
    struct Native;

    bool openHapticDevice();
    bool openController();
    void rumble(const RumblePulse& pulse) override;
    void stopMotors() override;

    std::unique_ptr<Native> native_;
};

}  // namespace engine

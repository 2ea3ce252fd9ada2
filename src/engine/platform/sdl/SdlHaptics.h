#pragma once

#include <memory>

#include "engine/platform/Haptics.h"
#include "engine/platform/RumblePlayer.h"

namespace engine {

// Vibration through SDL's rumble: the device's own haptic motor where it has one, else the
// first game controller that can rumble. Without either every request is a quiet no-op.
class SdlHaptics final : public Haptics {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    // Call on the thread that runs the window. False, with one info line, when nothing can
    // rumble.
    bool open();
    void close();
    bool isOpen() const;

    void playPreset(HapticPreset preset) override;
    void playConstant(float amplitude, float frequency, float duration) override;
    void stop() override;
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool enabled() const override { return enabled_; }
    void update(float realSeconds) override;

private:
    struct Native;

    bool openHapticDevice();
    bool openController();
    void rumble(const RumblePulse* pulse);

    std::unique_ptr<Native> native_;
    RumblePlayer player_;
    bool enabled_ = true;
};

}  // namespace engine

/*
 * Runs PulseHaptics on a device that records its pulses and compares them with the preset
 * patterns. playPreset hands over the first pulse at once, while later ones come from update calls
 * as time moves on.
 */
#include "engine/platform/PulseHaptics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::HapticPreset;
using engine::RumblePlayer;
using engine::RumblePulse;

// A device that records what it is told instead of vibrating.
class RecordingDevice final : public engine::PulseHaptics {
public:
    bool open = true;
    std::vector<float> pulseSeconds;  // every pulse played, by its length
    int motorStops = 0;

    bool isOpen() const override { return open; }

private:
    void rumble(const RumblePulse& pulse) override { pulseSeconds.push_back(pulse.seconds); }
    void stopMotors() override { ++motorStops; }
};

// The device records lengths alone, so a pattern is reduced to the same form for comparison.
std::vector<float> lengthsOf(HapticPreset preset) {
    std::vector<float> lengths;
    for (const RumblePulse& pulse : RumblePlayer::presetPattern(preset))
        lengths.push_back(pulse.seconds);
    return lengths;
}

// Moves the device through a long while in small frames.
void runFor(RecordingDevice& device, float seconds) {
    // Time moves in 5 ms steps because one long update would skip to the pulse due by then and
    // leave out those before it.
    for (float t = 0.0f; t < seconds; t += 0.005f) device.update(0.005f);
}

TEST(PulseHapticsTest, APresetPlaysEachOfItsPulsesInTurn) {
    RecordingDevice device;
    device.playPreset(HapticPreset::Success);
    ASSERT_EQ(device.pulseSeconds.size(), 1u);  // the first at once
    runFor(device, 5.0f);
    EXPECT_EQ(device.pulseSeconds, lengthsOf(HapticPreset::Success));
}

TEST(PulseHapticsTest, NothingPlaysSwitchedOffOrWithNothingOpen) {
    RecordingDevice off;
    off.setEnabled(false);
    off.playPreset(HapticPreset::Failure);
    off.playConstant(1.0f, 0.5f, 0.2f);
    runFor(off, 2.0f);
    EXPECT_TRUE(off.pulseSeconds.empty());

    RecordingDevice closed;
    closed.open = false;
    closed.playPreset(HapticPreset::Failure);
    closed.stop();
    runFor(closed, 2.0f);
    EXPECT_TRUE(closed.pulseSeconds.empty());
    // With nothing open, stop does not reach the motors either.
    EXPECT_EQ(closed.motorStops, 0);
}

TEST(PulseHapticsTest, StopEndsThePatternAndTheMotors) {
    RecordingDevice device;
    device.playPreset(HapticPreset::Success);
    device.stop();
    runFor(device, 5.0f);
    // The one pulse is the first, played before stop; the rest of the pattern was dropped.
    EXPECT_EQ(device.pulseSeconds.size(), 1u);
    EXPECT_EQ(device.motorStops, 1);
}

}  // namespace

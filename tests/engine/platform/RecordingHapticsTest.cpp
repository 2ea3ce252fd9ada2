/*
 * Checks that recorded haptic requests are limited to the latest ones, and that switching off
 * keeps presets and constant vibrations out of the record.
 */
#include <gtest/gtest.h>

#include "engine/platform/Haptics.h"

namespace {

// A headless session plays for hours: the record keeps the latest requests, not all of them.
TEST(RecordingHapticsTest, KeepsOnlyTheLatestRequestsInOrder) {
    engine::RecordingHaptics haptics;
    for (int i = 0; i < 100; ++i) haptics.playConstant(0.5f, 0.1f, static_cast<float>(i));
    haptics.playPreset(engine::HapticPreset::Success);
    ASSERT_EQ(haptics.events.size(), engine::RecordingHaptics::kKept);
    EXPECT_EQ(haptics.events.back().what, "success");
    // The constant requests carry their number, 0 to 99, as duration and the preset is the 101st
    // request, so the oldest one kept has number 101 - kKept.
    EXPECT_FLOAT_EQ(haptics.events.front().duration,
                    static_cast<float>(101 - engine::RecordingHaptics::kKept));
}

TEST(RecordingHapticsTest, RecordsNothingWhileSwitchedOffButTheStop) {
    engine::RecordingHaptics haptics;
    haptics.setEnabled(false);
    haptics.playPreset(engine::HapticPreset::RigidImpact);
    haptics.playConstant(1, 1, 1);
    haptics.stop();
    ASSERT_EQ(haptics.events.size(), 1u);
    EXPECT_EQ(haptics.events[0].what, "stop");
}

}  // namespace

/*
 * Opens SDL haptics where nothing can rumble and checks that one Info line is logged and later
 * requests pass quietly.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/sdl/SdlHaptics.h"
#include "engine/services/Log.h"

namespace {

TEST(SdlHapticsTest, WithNothingToRumbleItSaysSoOnceAndEveryRequestIsANoOp) {
    engine::LogRecorder log;
    engine::SdlHaptics haptics;
    // The outcome depends on the hardware, so the test is skipped where open succeeds.
    if (haptics.open()) GTEST_SKIP() << "this machine has something that rumbles";
    EXPECT_FALSE(haptics.isOpen());
    haptics.playPreset(engine::HapticPreset::Success);
    haptics.playConstant(0.5f, 0.1f, 0.2f);
    haptics.update(0.1f);
    haptics.stop();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Info);
    EXPECT_NE(log.lines[0].text.find("No vibration"), std::string::npos);
}

}  // namespace

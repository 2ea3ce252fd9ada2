/*
 * Moves RumblePlayer through pulse patterns by hand. start returns the first pulse, and advance
 * adds time and returns a pulse when a new one has come due, otherwise null; playing turns false
 * once the last pulse has run its length. The returned pointers lead into the pattern passed to
 * start, so that pattern has to stay alive while they are used. Constant vibrations and the
 * presets are checked by the remaining tests.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/platform/RumblePlayer.h"

namespace {

using engine::HapticPreset;
using engine::RumblePlayer;
using engine::RumblePulse;

constexpr std::array<RumblePulse, 3> kPattern{
    {{0.5f, 0.1f, 0.1f}, {0.0f, 0.0f, 0.05f}, {0.2f, 0.9f, 0.2f}}};

TEST(RumblePlayerTest, EachPulseIsHandedOutWhenItsTurnComes) {
    RumblePlayer player;
    EXPECT_EQ(player.start(kPattern), &kPattern[0]);
    EXPECT_EQ(player.advance(0.06f), nullptr);
    EXPECT_EQ(player.advance(0.06f), &kPattern[1]);  // 0.12 s: the gap began at 0.1 s
    EXPECT_EQ(player.advance(0.02f), nullptr);
    EXPECT_EQ(player.advance(0.02f), &kPattern[2]);  // 0.16 s
    EXPECT_TRUE(player.playing());
    // 0.31 s, still within the last pulse; the step after it reaches 0.41 s and ends the pattern.
    EXPECT_EQ(player.advance(0.15f), nullptr);
    EXPECT_EQ(player.advance(0.1f), nullptr);
    EXPECT_FALSE(player.playing());
}

TEST(RumblePlayerTest, ALongFrameSkipsToThePulseDueNow) {
    RumblePlayer player;
    player.start(kPattern);
    // 0.2 s is past the start of both the gap and the last pulse. The gap is passed over, not
    // handed out late.
    EXPECT_EQ(player.advance(0.2f), &kPattern[2]);
    EXPECT_EQ(player.advance(1.0f), nullptr);
    EXPECT_FALSE(player.playing());
}

TEST(RumblePlayerTest, ANewPatternReplacesTheOneInProgressAndStopEndsIt) {
    RumblePlayer player;
    player.start(kPattern);
    const auto impact = RumblePlayer::presetPattern(HapticPreset::RigidImpact);
    EXPECT_EQ(player.start(impact), &impact[0]);
    // Expects the preset to be a single pulse, since a second one would be returned here.
    EXPECT_EQ(player.advance(impact[0].seconds + 0.01f), nullptr);
    EXPECT_FALSE(player.playing()) << "the old pattern must not carry on";
    player.start(kPattern);
    player.stop();
    EXPECT_EQ(player.advance(1.0f), nullptr);
}

struct Constant {
    const char* name;
    float amplitude, frequency, duration;
    RumblePulse expected;
};

void PrintTo(const Constant& c, std::ostream* out) {
    *out << c.name;
}

class RumbleConstantTest : public testing::TestWithParam<Constant> {};

// The frequency shares the amplitude between the heavy and the sharp motor; values out of range
// are brought into it.
TEST_P(RumbleConstantTest, AConstantVibrationIsOnePulse) {
    const Constant& c = GetParam();
    RumblePlayer player;
    const RumblePulse* pulse = player.startConstant(c.amplitude, c.frequency, c.duration);
    ASSERT_NE(pulse, nullptr);
    // Boost works out as 0.35 * (1 - 0.15) = 0.2975 for low and 0.35 * 0.15 = 0.0525 for high. An
    // amplitude of 3 is cut to 1, and negative or NaN values become 0.
    EXPECT_NEAR(pulse->low, c.expected.low, 1e-6f);
    EXPECT_NEAR(pulse->high, c.expected.high, 1e-6f);
    EXPECT_NEAR(pulse->seconds, c.expected.seconds, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RumbleConstantTest,
    testing::Values(Constant{"Boost", 0.35f, 0.15f, 5.0f, {0.2975f, 0.0525f, 5.0f}},
                    Constant{"AllSharp", 0.5f, 1.0f, 0.2f, {0.0f, 0.5f, 0.2f}},
                    Constant{"TooStrong", 3.0f, 0.0f, 0.1f, {1.0f, 0.0f, 0.1f}},
                    Constant{"Negative", -1.0f, -2.0f, -3.0f, {0.0f, 0.0f, 0.0f}},
                    Constant{"NotANumber", NAN, NAN, NAN, {0.0f, 0.0f, 0.0f}}),
    [](const auto& param) { return std::string(param.param.name); });

constexpr HapticPreset kPresets[] = {HapticPreset::Success, HapticPreset::Failure,
                                     HapticPreset::RigidImpact, HapticPreset::MediumImpact};

// Compares exactly, without a tolerance: a difference in one field of one pulse is enough to make
// two patterns distinct.
bool samePattern(std::span<const RumblePulse> a, std::span<const RumblePulse> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].low != b[i].low || a[i].high != b[i].high || a[i].seconds != b[i].seconds)
            return false;
    }
    return true;
}

TEST(RumblePlayerTest, EveryPresetStartsAtOnceIsShortAndFeelsUnlikeTheOthers) {
    for (HapticPreset preset : kPresets) {
        SCOPED_TRACE(engine::hapticPresetName(preset));
        const auto pattern = RumblePlayer::presetPattern(preset);
        ASSERT_FALSE(pattern.empty());
        // A silent first pulse would be felt as a delay.
        EXPECT_GT(pattern[0].low + pattern[0].high, 0.0f);
        float length = 0.0f;
        // Silent pulses count too, so the limit covers the whole time from start to end.
        for (const RumblePulse& pulse : pattern) length += pulse.seconds;
        EXPECT_LT(length, 1.0f);
        for (HapticPreset other : kPresets) {
            if (other == preset) continue;
            EXPECT_FALSE(samePattern(pattern, RumblePlayer::presetPattern(other)))
                << engine::hapticPresetName(other);
        }
    }
}

}  // namespace

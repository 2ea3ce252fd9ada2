/*
 * Steps through a pattern of timed pulses on a countdown that advance() lowers and each new pulse
 * refills. start() resets the position and takes the first pulse through advance() as well. The
 * pattern is a view, so its pulses must outlive playback: presets are static arrays, and a
 * constant vibration is stored in the player.
 */
#include "engine/platform/RumblePlayer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

float unit(float value) {
    // NaN and infinity become 0, since clamping would let NaN through.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

// Two light taps rising into a firm one.
constexpr std::array<RumblePulse, 4> kSuccess{
    {{0.25f, 0.45f, 0.05f}, {0.0f, 0.0f, 0.05f}, {0.35f, 0.6f, 0.05f}, {0.6f, 0.9f, 0.12f}}};
// A long heavy buzz, a pause, and a weaker one dying away.
constexpr std::array<RumblePulse, 3> kFailure{
    {{0.8f, 0.2f, 0.25f}, {0.0f, 0.0f, 0.08f}, {0.45f, 0.1f, 0.3f}}};
// One sharp knock.
constexpr std::array<RumblePulse, 1> kRigidImpact{{{0.2f, 1.0f, 0.035f}}};
// A rounder, softer bump.
constexpr std::array<RumblePulse, 1> kMediumImpact{{{0.6f, 0.45f, 0.07f}}};

}  // namespace

std::span<const RumblePulse> RumblePlayer::presetPattern(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Success:
            return kSuccess;
        case HapticPreset::Failure:
            return kFailure;
        case HapticPreset::RigidImpact:
            return kRigidImpact;
        case HapticPreset::MediumImpact:
            return kMediumImpact;
    }
    return {};
}

const RumblePulse* RumblePlayer::start(std::span<const RumblePulse> pattern) {
    pattern_ = pattern;
    next_ = 0;
    untilNext_ = 0.0f;
    return advance(0.0f);
}

const RumblePulse* RumblePlayer::startConstant(float amplitude, float frequency, float duration) {
    const float strength = unit(amplitude);
    const float sharpness = unit(frequency);
    // The strength is split between the motors: amplitude 0.8 at frequency 0.25 gives low 0.6 and
    // high 0.2.
    constant_ = {strength * (1.0f - sharpness), strength * sharpness,
                 std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f};
    return start({&constant_, 1});
}

const RumblePulse* RumblePlayer::advance(float seconds) {
    if (!playing()) return nullptr;
    untilNext_ -= seconds;
    const RumblePulse* due = nullptr;
    // A long step may pass several pulses, and the last one reached is returned. With 0.05 s left
    // on the first success pulse, a step of 0.12 passes the pause and returns the third with 0.03
    // left.
    while (untilNext_ <= 0.0f) {
        if (next_ == pattern_.size()) {
            stop();
            return due;
        }
        due = &pattern_[next_++];
        untilNext_ += due->seconds;
    }
    return due;
}

void RumblePlayer::stop() {
    pattern_ = {};
    next_ = 0;
    untilNext_ = 0.0f;
}

}  // namespace engine

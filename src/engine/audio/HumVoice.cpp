#include "engine/audio/HumVoice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318531f;
constexpr float kMinFrequency = 20.0f;
constexpr float kMaxFrequency = 2000.0f;
// The hum sits under the effects: its loudest is this far below full scale.
constexpr float kPeak = 0.3f;
// The partials of the tone and their sum, which scales the peak to one.
constexpr float kSecond = 0.45f;
constexpr float kThird = 0.2f;
constexpr float kPartialSum = 1.0f + kSecond + kThird;

// The per-sample step of a glide that covers 63 % of the way in `seconds`.
float glideStep(float seconds) {
    return 1.0f - std::exp(-1.0f / (seconds * static_cast<float>(kAudioSampleRate)));
}

const float kPitchGlide = glideStep(0.04f);
const float kLoudnessGlide = glideStep(0.025f);

}  // namespace

void HumVoice::setTarget(float frequency, float loudness) {
    if (std::isfinite(frequency))
        targetFrequency_ = std::clamp(frequency, kMinFrequency, kMaxFrequency);
    if (std::isfinite(loudness)) targetLoudness_ = std::clamp(loudness, 0.0f, 1.0f);
}

void HumVoice::silence() {
    loudness_ = 0.0f;
}

void HumVoice::addTo(float* out, std::size_t frames) {
    if (targetLoudness_ == 0.0f && loudness_ < 1e-5f) {
        loudness_ = 0.0f;
        frequency_ = targetFrequency_;
        return;
    }
    for (std::size_t i = 0; i < frames; ++i) out[i] += nextSample();
}

float HumVoice::nextSample() {
    frequency_ += (targetFrequency_ - frequency_) * kPitchGlide;
    loudness_ += (targetLoudness_ - loudness_) * kLoudnessGlide;
    phase_ += static_cast<double>(frequency_) / kAudioSampleRate;
    if (phase_ >= 2.0) phase_ -= 2.0;
    const float p = kTwoPi * static_cast<float>(phase_);
    const float tone = std::sin(p) + kSecond * std::sin(2.0f * p) + kThird * std::sin(3.0f * p);
    // A slow throb at half the fundamental, like the beat of the cylinders.
    const float throb = 0.8f + 0.2f * std::sin(0.5f * p);
    return kPeak * loudness_ * throb * tone / kPartialSum;
}

}  // namespace engine

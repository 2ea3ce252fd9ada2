/*
 * Renders layered tones into one clip. make() sizes the buffer for the tone that ends last, lets
 * addTone() add each layer at its own delay, then scales the sum to a peak of one. Each sample
 * passes from oscillator to low-pass to envelope, and the noise seeds are fixed by the order of
 * the tones.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318531f;
constexpr float kRate = static_cast<float>(kAudioSampleRate);

std::size_t samplesIn(float seconds) {
    return static_cast<std::size_t>(std::max(0.0f, seconds) * kRate);
}

// A small fixed-seed generator: the same clip every launch, and the game's own random stream
// stays untouched.
class NoiseSource {
public:
    // The forced low bit keeps the state from being zero, which the shifts and xors below could
    // never leave.
    explicit NoiseSource(std::uint32_t seed) : state_(seed | 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// Rises linearly over the attack, then falls along a square curve to exactly zero at the end.
float envelope(std::size_t i, std::size_t attack, std::size_t length) {
    // An attack of zero skips this division, and the caller keeps the attack shorter than the
    // tone, so the next divisor is never zero.
    if (i < attack) return static_cast<float>(i) / static_cast<float>(attack);
    const float fall = static_cast<float>(i - attack) / static_cast<float>(length - attack);
    const float left = 1.0f - fall;
    return left * left;
}

float oscillator(Synth::Wave wave, float phase, float& held, bool newCycle, NoiseSource& noise) {
    switch (wave) {
        case Synth::Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Synth::Wave::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Synth::Wave::Saw:
            return 2.0f * phase - 1.0f;
        case Synth::Wave::Noise:
            // Between draws the last value is held, which is why the caller keeps `held` across
            // samples.
            if (newCycle) held = noise.next();
            return held;
    }
    return 0.0f;
}

}  // namespace

AudioClip Synth::make(std::initializer_list<Tone> tones, float gain) {
    std::size_t length = 0;
    for (const Tone& tone : tones) length = std::max(length, samplesIn(tone.delay + tone.seconds));
    AudioClip clip;
    clip.gain = gain;
    clip.samples.assign(length, 0.0f);
    // Each layer gets its own seed, so two noise tones in a clip do not repeat each other.
    unsigned seed = 1;
    for (const Tone& tone : tones) addTone(tone, seed++, clip.samples.data());
    float peak = 0.0f;
    for (float sample : clip.samples) peak = std::max(peak, std::fabs(sample));
    // A silent clip stays as it is instead of being divided by zero. For the rest, tone volumes
    // matter only relative to each other; the overall level is left to the gain.
    if (peak > 0.0f) {
        for (float& sample : clip.samples) sample /= peak;
    }
    return clip;
}

void Synth::addTone(const Tone& tone, unsigned seed, float* out) {
    const std::size_t start = samplesIn(tone.delay);
    const std::size_t length = samplesIn(tone.seconds);
    // The logarithm below needs positive pitches, and `length - 1` would wrap round for an empty
    // tone.
    if (length == 0 || tone.fromHz <= 0.0f || tone.toHz <= 0.0f) return;
    // Leaves at least one sample for the fall: a tone of 1 ms has 44 samples, so an attack of 3
    // ms, 132 samples, is cut to 43.
    const std::size_t attack = std::min(samplesIn(tone.attack), length - 1);
    // Each sample's pitch is the last one's times this: an even glide on a musical scale.
    const float sweep = std::exp(std::log(tone.toHz / tone.fromHz) / static_cast<float>(length));
    // The share of the gap to the raw sample closed each step: about 0.13 for a corner of 1000 Hz,
    // and 1 passes the sound unfiltered.
    const float smoothing =
        tone.lowPassHz > 0.0f ? 1.0f - std::exp(-kTwoPi * tone.lowPassHz / kRate) : 1.0f;
    NoiseSource noise(seed * 2654435761u);
    float hz = tone.fromHz;
    float phase = 0.0f;
    // Drawn ahead, since the first new cycle comes only when the phase first wraps.
    float held = noise.next();
    float filtered = 0.0f;
    for (std::size_t i = 0; i < length; ++i) {
        phase += hz / kRate;
        // A sweep from 200 to 800 Hz is at 400 Hz halfway, not 500.
        hz *= sweep;
        // Must be read before the next line drops the whole cycles.
        const bool newCycle = phase >= 1.0f;
        phase -= std::floor(phase);
        const float raw = oscillator(tone.wave, phase, held, newCycle, noise);
        filtered += (raw - filtered) * smoothing;
        out[start + i] += tone.volume * envelope(i, attack, length) * filtered;
    }
}

}  // namespace engine

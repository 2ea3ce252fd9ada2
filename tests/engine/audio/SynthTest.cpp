/*
 * Builds clips from lists of tones with Synth::make and measures the samples, since there is no
 * reference recording to compare with. Length, peak, silence at the edges, counted cycles and
 * roughness each stand for one promise of the synthesizer. Sample positions come from seconds
 * times kRate.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Synth.h"
#include "support/CaseNames.h"
#include "support/Samples.h"

namespace {

using engine::Synth;
using Wave = Synth::Wave;
using testing_support::peak;

// The samples from `from` up to `to`.
std::span<const float> part(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    // A view, not a copy: the samples must outlive it, and from <= to <= size has to hold, as
    // subspan doesn't check.
    return std::span(samples).subspan(from, to - from);
}

constexpr float kRate = static_cast<float>(engine::kAudioSampleRate);

TEST(SynthTest, TheClipLastsAsLongAsItsLatestToneAndItsLoudestSampleIsOne) {
    const engine::AudioClip clip = Synth::make(
        {{.fromHz = 300, .toHz = 300, .seconds = 0.1f, .volume = 0.2f},
         {.fromHz = 500, .toHz = 500, .delay = 0.15f, .seconds = 0.05f, .volume = 0.1f}},
        0.4f);
    // The second tone ends at 0.15 + 0.05 = 0.2 seconds, later than the first one's 0.1.
    EXPECT_EQ(clip.samples.size(), static_cast<std::size_t>(0.2f * kRate));
    // The gain travels beside the samples and isn't multiplied into them, which is why their peak
    // is still 1.
    EXPECT_FLOAT_EQ(clip.gain, 0.4f);
    EXPECT_FLOAT_EQ(peak(clip.samples), 1.0f);
    // The gap between the two tones is silent.
    const auto gapStart = static_cast<std::size_t>(0.1f * kRate);
    const auto gapEnd = static_cast<std::size_t>(0.15f * kRate);
    EXPECT_EQ(peak(part(clip.samples, gapStart, gapEnd)), 0.0f);
    // Scaling keeps the tones in proportion: the second has half the first one's volume, so it
    // lands near 0.5 and clears this bound easily.
    EXPECT_GT(peak(part(clip.samples, gapEnd, clip.samples.size())), 0.2f);
}

struct WaveCase {
    const char* name;
    Wave wave;
};

// The case's name stands for it where the test prints its parameter.
void PrintTo(const WaveCase& c, std::ostream* os) {
    *os << c.name;
}

class SynthWaveTest : public testing::TestWithParam<WaveCase> {};

// A clip that started or stopped on a loud sample would click.
TEST_P(SynthWaveTest, EveryWaveRisesFromAndFadesToSilence) {
    const engine::AudioClip clip = Synth::make(
        {{.wave = GetParam().wave, .fromHz = 400, .toHz = 900, .seconds = 0.2f, .attack = 0.004f}},
        1);
    // Must stop the test here: front() on an empty clip is undefined, and n - 20 would wrap
    // around.
    ASSERT_FALSE(clip.samples.empty());
    const std::size_t n = clip.samples.size();
    EXPECT_LT(std::fabs(clip.samples.front()), 0.01f);
    EXPECT_LT(peak(part(clip.samples, n - 20, n)), 0.01f);
    EXPECT_GT(peak(clip.samples), 0.99f);
}

INSTANTIATE_TEST_SUITE_P(Waves, SynthWaveTest,
                         testing::Values(WaveCase{"Sine", Wave::Sine},
                                         WaveCase{"Square", Wave::Square},
                                         WaveCase{"Saw", Wave::Saw},
                                         WaveCase{"Noise", Wave::Noise}),
                         testing_support::NameAsPrinted());

TEST(SynthTest, APitchSweepRisesFromItsFirstToItsLastFrequency) {
    const engine::AudioClip clip =
        Synth::make({{.fromHz = 200, .toHz = 800, .seconds = 0.4f, .attack = 0.001f}}, 1);
    const std::size_t tenth = static_cast<std::size_t>(0.04f * kRate);
    const std::size_t n = clip.samples.size();
    // A steady 200 Hz would give 8 cycles in 0.04 seconds and 800 Hz would give 32. The pitch
    // moves within each window, so the start counts slightly more and the end slightly fewer.
    EXPECT_NEAR(testing_support::risingCrossings(part(clip.samples, 0, tenth)), 9, 1);
    EXPECT_NEAR(testing_support::risingCrossings(part(clip.samples, n - tenth, n)), 30, 2);
}

TEST(SynthTest, NoiseIsTheSameEveryTimeAndALowPassSoftensIt) {
    const Synth::Tone bright{.wave = Wave::Noise, .fromHz = 44100, .toHz = 44100, .seconds = 0.1f};
    Synth::Tone soft = bright;
    soft.lowPassHz = 500;
    const engine::AudioClip first = Synth::make({bright}, 1);
    // Two separate calls must agree sample for sample, so the noise can't depend on what was made
    // before.
    EXPECT_EQ(first.samples, Synth::make({bright}, 1).samples);
    // Mean step between samples: a softened noise moves far less from one sample to the next.
    auto roughness = [](const std::vector<float>& s) {
        double sum = 0.0;
        for (std::size_t i = 1; i < s.size(); ++i) sum += std::fabs(s[i] - s[i - 1]);
        return sum / static_cast<double>(s.size());
    };
    // Both clips are scaled to the same peak, so the difference is in the shape and not in the
    // loudness.
    EXPECT_LT(roughness(Synth::make({soft}, 1).samples), 0.3 * roughness(first.samples));
}

TEST(SynthTest, ToneWithoutLengthOrPitchAddsNothing) {
    const engine::AudioClip clip = Synth::make({{.fromHz = 0, .toHz = 300, .seconds = 0.05f},
                                                {.fromHz = 300, .toHz = -1, .seconds = 0.05f},
                                                {.fromHz = 300, .toHz = 300, .seconds = -1}},
                                               1);
    // The silent tones still claim their 0.05 seconds, and the negative length doesn't shorten the
    // clip.
    EXPECT_EQ(clip.samples.size(), static_cast<std::size_t>(0.05f * kRate));
    // The loudest sample is 0 here, so scaling to a peak of one has nothing to divide by; the clip
    // must stay at zero.
    EXPECT_EQ(peak(clip.samples), 0.0f);
}

}  // namespace

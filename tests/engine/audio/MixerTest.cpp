/*
 * Drives a Mixer the way an audio device would, by asking for buffers of samples, and checks the
 * numbers that come out. Clips of constant level make the result plain arithmetic: the output is
 * the sum of the sounding voices, until the limiter bends it. The hum is a tone, so it is judged
 * by counted cycles, peak and the largest step between samples. The mixer keeps its state between
 * renders, so the order of calls in a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/services/Log.h"
#include "support/Samples.h"

namespace {

using engine::AudioClip;
using engine::ClipId;
using engine::Mixer;
using testing_support::largestStep;
using testing_support::peak;
using testing_support::risingCrossings;

constexpr std::size_t kRate = engine::kAudioSampleRate;

// Each sample has the same value, so one output sample is enough to tell which clips sound and at
// what gain.
AudioClip steady(float value, std::size_t length, float gain = 1.0f) {
    return {std::vector<float>(length, value), gain};
}

class MixerTest : public testing::Test {
protected:
    std::vector<float> render(std::size_t frames) {
        std::vector<float> out(frames, 123.0f);  // every sample must be written
        mixer.mix(out.data(), frames);
        return out;
    }
    Mixer mixer;
};

TEST_F(MixerTest, AClipPlaysOnceAtItsGainThenTheMixIsSilent) {
    const ClipId clip = mixer.addClip(steady(0.5f, 100, 0.5f));
    mixer.play(clip);
    EXPECT_EQ(mixer.activeVoices(), 1u);
    const std::vector<float> out = render(150);
    // 0.5 from the samples times the clip's gain of 0.5. The clip covers frames 0 to 99, so frame
    // 100 is the first silent one.
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[99], 0.25f);
    EXPECT_EQ(out[100], 0.0f);
    EXPECT_EQ(out[149], 0.0f);
    EXPECT_EQ(mixer.activeVoices(), 0u);
}

TEST_F(MixerTest, AClipLongerThanABufferCarriesOnInTheNextOne) {
    mixer.play(mixer.addClip(steady(0.1f, 300)));
    EXPECT_FLOAT_EQ(render(200)[199], 0.1f);
    // The first buffer used 200 of the 300 samples, so the last one falls on index 99 here.
    const std::vector<float> rest = render(200);
    EXPECT_FLOAT_EQ(rest[99], 0.1f);
    EXPECT_EQ(rest[100], 0.0f);
}

TEST_F(MixerTest, TheSwitchOffSilencesWhatPlaysAndIgnoresClipsUntilOnAgain) {
    const ClipId clip = mixer.addClip(steady(0.3f, kRate));
    mixer.setHum(100.0f, 1.0f);
    mixer.play(clip);
    mixer.setEnabled(false);
    EXPECT_EQ(peak(render(1000)), 0.0f);
    mixer.play(clip);
    // A hum request outlives the switch, so it has to be taken back while the mixer is off or it
    // would sound again.
    mixer.setHum(100.0f, 0.0f);
    mixer.setEnabled(true);
    EXPECT_EQ(peak(render(1000)), 0.0f) << "nothing asked while off may sound later";
    mixer.play(clip);
    // Exactly 0.3 means one voice; had an earlier play survived, the two would add up to more.
    EXPECT_FLOAT_EQ(render(10)[0], 0.3f);
}

// Seventeen clips, each a steady level of its own small size: the mix of one frame tells which
// of them are sounding.
class MixerVoicesTest : public MixerTest {
protected:
    void SetUp() override {
        // Clip 0 lasts a single sample, so its voice is free again after one rendered frame; the
        // others outlast the test.
        for (std::size_t i = 0; i <= Mixer::kVoiceCount; ++i)
            clips.push_back(mixer.addClip(steady(level(i), i == 0 ? 1 : kRate)));
    }
    static float level(std::size_t i) { return 0.001f * static_cast<float>(i + 1); }
    std::vector<ClipId> clips;
};

TEST_F(MixerVoicesTest, WhenEveryVoiceIsBusyANewClipTakesTheOldest) {
    for (std::size_t i = 1; i <= Mixer::kVoiceCount; ++i) mixer.play(clips[i]);
    float sum = 0.0f;
    for (std::size_t i = 1; i <= Mixer::kVoiceCount; ++i) sum += level(i);
    // Levels 0.002 to 0.017 add up to 0.152, low enough for the limiter to leave the sum exact.
    EXPECT_NEAR(render(1)[0], sum, 1e-5f);

    mixer.play(clips[0]);  // steals from clip 1, the oldest
    EXPECT_EQ(mixer.activeVoices(), Mixer::kVoiceCount);
    EXPECT_NEAR(render(1)[0], sum - level(1) + level(0), 1e-5f);

    mixer.play(clips[1]);  // clip 0 has ended: its free voice is used, clip 2 plays on
    // Clip 1 takes the place clip 0 left, which brings the sum back to 0.152. Had clip 2 been
    // pushed out instead, its 0.003 would be missing.
    EXPECT_NEAR(render(1)[0], sum, 1e-5f);
}

TEST_F(MixerTest, AnUnknownClipIsReportedAndPlaysNothing) {
    engine::LogRecorder log;
    mixer.addClip(steady(0.5f, 10));
    mixer.play(7);
    mixer.play(engine::kNoClip);
    EXPECT_EQ(peak(render(10)), 0.0f);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no clip 7"));
}

// One input level and the inclusive range its output must fall in. Equal bounds, as in the Quiet
// case, demand that the sample comes through unchanged.
struct Limiting {
    const char* name;
    float in;
    float low;
    float high;
};

void PrintTo(const Limiting& c, std::ostream* out) {
    *out << c.name;
}

class MixerLimitTest : public MixerTest, public testing::WithParamInterface<Limiting> {};

// Quiet mixes pass untouched; loud ones bend toward full scale and never pass it.
TEST_P(MixerLimitTest, TheMixIsSoftlyLimitedToFullScale) {
    const Limiting& c = GetParam();
    mixer.play(mixer.addClip(steady(c.in, 4)));
    const float out = render(1)[0];
    EXPECT_GE(out, c.low);
    EXPECT_LE(out, c.high);
}

INSTANTIATE_TEST_SUITE_P(Levels, MixerLimitTest,
                         testing::Values(Limiting{"Quiet", 0.3f, 0.3f, 0.3f},
                                         Limiting{"AtTheKnee", -0.6f, -0.6f, -0.6f},
                                         Limiting{"Loud", 0.9f, 0.8f, 0.9f},
                                         Limiting{"Overdriven", 16.0f, 0.99f, 1.0f},
                                         Limiting{"OverdrivenDown", -16.0f, -1.0f, -0.99f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(MixerTest, ManyLoudVoicesStayWithinFullScale) {
    const ClipId clip = mixer.addClip(steady(1.0f, kRate));
    // All voices play the same constant, so nothing cancels and the raw sum is far above 1 before
    // the hum joins in.
    for (std::size_t i = 0; i < Mixer::kVoiceCount; ++i) mixer.play(clip);
    mixer.setHum(200.0f, 1.0f);
    EXPECT_LE(peak(render(4096)), 1.0f);
}

TEST_F(MixerTest, TheHumFollowsItsPitchAndLoudnessWithoutClicks) {
    mixer.setHum(80.0f, 0.4f);
    std::vector<float> all = render(kRate / 4);
    // A tenth of a second at 80 Hz holds 8 cycles, give or take one cut by the window's edge. Only
    // the end of the buffer counts, when the glide to the asked pitch is over.
    EXPECT_NEAR(risingCrossings(std::span(all).last(kRate / 10)), 8, 1);
    const float idlePeak = peak(std::span(all).last(kRate / 10));
    EXPECT_GT(idlePeak, 0.03f);

    // A sudden jump in the asked pitch and loudness, as a boost would give.
    mixer.setHum(300.0f, 1.0f);
    const std::vector<float> fast = render(kRate / 4);
    all.insert(all.end(), fast.begin(), fast.end());
    const std::span<const float> settled = std::span(fast).last(kRate / 10);
    EXPECT_NEAR(risingCrossings(settled), 30, 1);
    // The asked loudness grows 2.5 times, from 0.4 to 1, so more than double leaves some room.
    EXPECT_GT(peak(settled), 2.0f * idlePeak);
    // One cycle of the settled tone moves at most about 0.02 between samples; a restarted phase
    // or a loudness step would jump several times that.
    EXPECT_LT(largestStep(all), 0.03f);
}

TEST_F(MixerTest, TheHumFadesInAfterTheSwitchComesBackOn) {
    mixer.setHum(120.0f, 1.0f);
    std::vector<float> all = render(kRate / 10);
    mixer.setEnabled(false);
    EXPECT_EQ(peak(render(kRate / 10)), 0.0f);
    mixer.setEnabled(true);
    // The hum isn't asked for again: the request from before the switch must come back by itself,
    // starting near zero.
    const std::vector<float> back = render(kRate / 10);
    EXPECT_GT(peak(back), 0.05f);
    EXPECT_LT(std::fabs(back[0]), 0.01f);
    EXPECT_LT(largestStep(back), 0.03f);
}

TEST_F(MixerTest, AbsurdHumValuesAreIgnored) {
    mixer.setHum(100.0f, 0.5f);
    // A NaN that got into the phase or the loudness would spoil every later sample, so the 100 Hz
    // request has to stay in force: 10 cycles in a tenth of a second.
    mixer.setHum(NAN, INFINITY);
    const std::vector<float> out = render(kRate / 5);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return std::isfinite(s); }));
    EXPECT_NEAR(risingCrossings(std::span(out).last(kRate / 10)), 10, 1);
}

}  // namespace

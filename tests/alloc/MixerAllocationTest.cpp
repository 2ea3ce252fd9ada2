#include <gtest/gtest.h>

#include <vector>

#include "alloc/AllocationCounter.h"
#include "engine/audio/Mixer.h"

namespace {

// Shots can come faster than clips end: once the clips are made, playing more of them than there
// are voices, and mixing, must not allocate.
TEST(MixerAllocation, RunningOutOfVoicesAndMixingAllocateNothing) {
    engine::Mixer mixer;
    const engine::ClipId clip =
        mixer.addClip({std::vector<float>(engine::kAudioSampleRate, 0.01f), 1.0f});
    std::vector<float> out(512);
    mixer.setHum(80.0f, 0.5f);

    const testing_support::AllocationCounter counter;
    for (int buffer = 0; buffer < 100; ++buffer) {
        for (int i = 0; i < 3; ++i) mixer.play(clip);
        mixer.setHum(80.0f + static_cast<float>(buffer), 0.5f);
        mixer.mix(out.data(), out.size());
    }
    EXPECT_EQ(mixer.activeVoices(), engine::Mixer::kVoiceCount);
    EXPECT_EQ(counter.count(), 0u);
}

}  // namespace

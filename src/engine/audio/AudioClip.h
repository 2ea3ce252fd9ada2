#pragma once

#include <vector>

namespace engine {

// Every clip and every mix runs at this rate, in mono.
inline constexpr int kAudioSampleRate = 44100;

// Index of a clip in the audio service that holds it.
using ClipId = int;
inline constexpr ClipId kNoClip = -1;

// A short sound made at start-up: mono float samples at kAudioSampleRate, played at `gain`.
struct AudioClip {
    std::vector<float> samples;
    float gain = 1.0f;
};

}  // namespace engine

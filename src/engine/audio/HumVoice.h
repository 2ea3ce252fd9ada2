#pragma once

#include <cstddef>

namespace engine {

// A continuous, smooth engine tone. Its frequency and loudness glide toward what was last asked
// (a few hundredths of a second), and its phase never restarts, so changing either every frame
// never clicks.
class HumVoice {
public:
    // Frequency in Hz; loudness 0 (silent) to 1.
    void setTarget(float frequency, float loudness);
    // Adds the hum to `out`.
    void addTo(float* out, std::size_t frames);
    // Silent at once, gliding in again from silence.
    void silence();

private:
    float nextSample();

    float targetFrequency_ = 60.0f;
    float targetLoudness_ = 0.0f;
    float frequency_ = 60.0f;
    float loudness_ = 0.0f;
    // In cycles of the fundamental, kept in [0, 2): the throb runs at half the fundamental.
    double phase_ = 0.0;
};

}  // namespace engine

#pragma once

#include <algorithm>
#include <cmath>
#include <span>

namespace testing_support {

// Measures of rendered sound for tests.

inline float peak(std::span<const float> samples) {
    float most = 0.0f;
    for (float s : samples) most = std::max(most, std::fabs(s));
    return most;
}

// The largest jump from one sample to the next: a click shows as a large one.
inline float largestStep(std::span<const float> samples) {
    float step = 0.0f;
    for (std::size_t i = 1; i < samples.size(); ++i)
        step = std::max(step, std::fabs(samples[i] - samples[i - 1]));
    return step;
}

// Rising zero crossings: about the cycles of the fundamental.
inline int risingCrossings(std::span<const float> samples) {
    int rises = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        rises += samples[i - 1] < 0.0f && samples[i] >= 0.0f ? 1 : 0;
    return rises;
}

}  // namespace testing_support

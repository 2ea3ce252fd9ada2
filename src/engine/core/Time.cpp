#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::beginFrame(float realSeconds) {
    unscaledDeltaTime_ = std::clamp(realSeconds, 0.0f, kMaxFrameTime);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    fixedAccumulator_ += deltaTime_;
    ++frameCount_;
}

int Time::takeFixedSteps() {
    // A small tolerance keeps 1/60 s frames from drifting a step late through rounding.
    constexpr float kEpsilon = 1e-6f;
    int steps = 0;
    while (fixedAccumulator_ + kEpsilon >= kFixedDeltaTime) {
        fixedAccumulator_ -= kFixedDeltaTime;
        ++steps;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    return steps;
}

}  // namespace engine

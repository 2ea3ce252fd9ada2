#pragma once

#include <cstdint>

namespace engine {

// Frame time, time scale and the fixed physics step, as the frame loop keeps them.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;

    // Scaled seconds of this frame; inside a physics step, the fixed step.
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    // Scaled seconds since the engine started.
    double time() const { return time_; }
    std::uint64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Called by the frame loop.
    void beginFrame(float realSeconds);
    // How many fixed steps this frame owes; consumes them from the accumulator.
    int takeFixedSteps();
    void setInFixedStep(bool inside) { inFixedStep_ = inside; }

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    float timeScale_ = 1;
    float fixedAccumulator_ = 0;
    int targetFrameRate_ = -1;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine

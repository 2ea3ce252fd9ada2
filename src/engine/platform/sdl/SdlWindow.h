#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// The desktop window with its GL context (3.3 core, or ES 3.0 where that is all there is). It paces
// present() to the engine's target frame rate, or to the display's refresh when that is <= 0.
class SdlWindow {
public:
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Logs the reason and returns false when no window or context can be made.
    bool open(const std::string& title, int width, int height);
    void close();
    bool isOpen() const;

    // In window units (what mouse events use) and in pixels (what is drawn); they differ on
    // high-density screens.
    Vec2 windowSize() const;
    Vec2 drawableSize() const;

    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }

    // Real seconds since the previous call (or since open).
    float frameSeconds();
    // Shows the frame drawn since the last call, then waits for the next frame's turn.
    void present();

private:
    struct Native;
    using Clock = std::chrono::steady_clock;

    bool create(const std::string& title, int width, int height, bool embedded);
    void applySwapInterval(int interval);
    void waitForNextFrame(int framesPerSecond);

    std::unique_ptr<Native> native_;
    bool quitRequested_ = false;
    int swapInterval_ = -1;  // what the context was last given; -1 before the first present
    bool vsyncWorks_ = true;
    Clock::time_point lastFrame_{};
    Clock::time_point nextFrameDue_{};
};

}  // namespace engine

#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// The desktop window with its GL context (3.3 core, or ES 3.0 where that is all there is). It paces
// present() to the frame rate it is given, or to the display's refresh when that is <= 0 (the
// default).
class SdlWindow {
public:
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False with the reason when there is no screen to show a window on (only an invisible,
    // offscreen one could be made).
    static bool displayAvailable(std::string& problem);

    // Logs the reason and returns false when no window or context can be made. Fullscreen covers
    // the desktop; width and height are then only the size to return to.
    bool open(const std::string& title, int width, int height, bool fullscreen = false);
    void close();
    bool isOpen() const;

    // In window units (what mouse events use) and in pixels (what is drawn); they differ on
    // high-density screens.
    Vec2 windowSize() const;
    Vec2 drawableSize() const;

    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }

    // The input source reports a lost focus; waitForFocus() blocks until it is back (or a quit is
    // requested) and restarts the frame clock, so the time away is neither played nor caught up.
    bool focused() const { return focused_; }
    void setFocused(bool focused) { focused_ = focused; }
    void waitForFocus();

    // Real seconds since the previous call (or since open).
    float frameSeconds();
    // Shows the frame drawn since the last call, then waits for the next frame's turn.
    void present(int targetFrameRate = 0);

private:
    struct Native;
    using Clock = std::chrono::steady_clock;

    bool create(const std::string& title, int width, int height, bool fullscreen, bool embedded);
    void restartFrameClock();
    void applySwapInterval(int interval);
    void waitForNextFrame(int framesPerSecond);

    std::unique_ptr<Native> native_;
    bool quitRequested_ = false;
    bool focused_ = true;
    int swapInterval_ = -1;  // what the context was last given; -1 before the first present
    bool vsyncWorks_ = true;
    Clock::time_point lastFrame_{};
    Clock::time_point nextFrameDue_{};
};

}  // namespace engine

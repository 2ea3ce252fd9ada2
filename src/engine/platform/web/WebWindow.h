#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

// The page's canvas with its WebGL 2 context. The canvas is drawn at its CSS size times the
// device pixel ratio, so a phone's screen is drawn pixel for pixel. A hidden page (another tab,
// the phone locked) stops the frame clock, so the time away is neither played nor caught up.
class WebWindow {
public:
    // "#canvas" on the game's page.
    explicit WebWindow(std::string canvasSelector);
    ~WebWindow();
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    // What a WebGL 2 context on this browser is drawn by, asked of a throwaway canvas so that the
    // game's own context can be made with the smoothing that suits it. Empty without WebGL 2.
    static std::string probeRendererName();

    // Logs the reason and returns false when the browser gives no WebGL 2 context. `antialias`
    // asks the browser to smooth the canvas itself.
    bool open(bool antialias);
    bool isOpen() const { return context_ != 0; }

    // In CSS pixels (what pointer events use) and in canvas pixels (what is drawn).
    Vec2 windowSize() const { return cssSize_; }
    Vec2 drawableSize() const { return drawableSize_; }
    // Matches the canvas to its shown size; cheap when nothing changed.
    void fitCanvas();

    bool hidden() const { return hidden_; }
    void setHidden(bool hidden);

    // Real seconds since the previous frame, from the animation frame's time stamp. The first
    // frame, and the first after the page was hidden, count one nominal frame.
    float frameSeconds(double nowMilliseconds);

private:
    std::string canvas_;
    int context_ = 0;
    Vec2 cssSize_{1.0f};
    Vec2 drawableSize_{1.0f};
    bool hidden_ = false;
    bool clockRunning_ = false;
    double lastFrameMilliseconds_ = 0.0;
};

}  // namespace engine

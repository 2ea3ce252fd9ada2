#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/InputSource.h"
#include "engine/platform/PointerTranslator.h"
#include "engine/platform/web/WebWindow.h"

namespace engine {

// Feeds the page's events into the engine's input each frame through the desktop's pointer
// translation: fingers and the mouse as touches, keys, the canvas size. A page that loses the
// focus or is hidden lifts every touch (their own release may never arrive) and tells the window.
// The browser delivers events between frames; they wait in a queue with room kept for a frame's
// worth, so a steady frame allocates nothing.
class WebInputSource final : public InputSource {
public:
    // The window must outlive this source; the source listens to the page until destroyed.
    explicit WebInputSource(WebWindow& window);
    ~WebInputSource() override;
    WebInputSource(const WebInputSource&) = delete;
    WebInputSource& operator=(const WebInputSource&) = delete;

    void poll(Input& input, std::uint64_t frame) override;

    enum class Kind : std::uint8_t {
        MouseDown,
        MouseMove,
        MouseUp,
        FingerDown,
        FingerMove,
        FingerUp,
        KeyDown,
        KeyUp,
        FocusLost
    };
    struct Event {
        Kind kind;
        std::int64_t finger = 0;
        Vec2 point{0.0f};  // CSS pixels from the canvas's top-left corner
        Key key = Key::Count;
    };
    // Called by the page's event handlers.
    void push(const Event& event);
    WebWindow& window() { return window_; }

private:
    static constexpr std::size_t kQueueRoom = 256;

    void apply(Input& input, const Event& event);

    WebWindow& window_;
    PointerTranslator pointer_;
    std::vector<Event> queue_;
};

}  // namespace engine

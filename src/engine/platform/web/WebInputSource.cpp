/*
 * Collects the page's mouse, touch, key, focus and visibility events and replays them into the
 * engine's input once per frame. The constructor registers static handlers with the source's
 * address as user data; each handler turns its browser event into an Event and pushes it on
 * queue_. poll then refreshes the canvas sizes, applies the queue in arrival order and empties it.
 * Visibility is the exception: the window learns of it at once, without waiting for poll.
 */
#include "engine/platform/web/WebInputSource.h"

#include <emscripten/html5.h>

#include <cstring>
#include <optional>
#include <string_view>

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";

// KeyboardEvent.code names the key where it sits, whatever the keyboard's layout prints on it.
std::optional<Key> keyFromCode(std::string_view code) {
    // The cast needs Key's letters to begin at 0 and run in alphabetical order: "KeyC" gives 2.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return static_cast<Key>(code[3] - 'A');
    }
    // The digits must likewise follow Num0 in order: "Digit3" gives Num0 + 3.
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code[5] - '0'));
    }
    static constexpr std::pair<std::string_view, Key> kNamed[] = {
        {"Space", Key::Space},           {"Escape", Key::Escape},
        {"Enter", Key::Return},          {"ShiftLeft", Key::LeftShift},
        {"ShiftRight", Key::RightShift}, {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},      {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down}};
    for (const auto& [name, key] : kNamed) {
        if (code == name) return key;
    }
    // Without a value the key is not the game's, and onKey leaves it to the browser.
    return std::nullopt;
}

WebInputSource& sourceOf(void* userData) {
    return *static_cast<WebInputSource*>(userData);
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* userData) {
    // Only the main button (0) presses and releases. Moves pass whatever their button field says,
    // since no button changed.
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    using Kind = WebInputSource::Kind;
    const Kind kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Kind::MouseDown
                      : type == EMSCRIPTEN_EVENT_MOUSEUP ? Kind::MouseUp
                                                         : Kind::MouseMove;
    sourceOf(userData).push(
        {kind, 0, Vec2(static_cast<float>(event->targetX), static_cast<float>(event->targetY)),
         Key::Count});
    return EM_TRUE;
}

// Claimed, so the browser neither scrolls nor sends the same touch again as a mouse.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* userData) {
    using Kind = WebInputSource::Kind;
    // Both touchend and touchcancel end up as FingerUp, so a touch the browser takes away is
    // lifted too.
    const Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Kind::FingerDown
                      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Kind::FingerMove
                                                           : Kind::FingerUp;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list also holds fingers that did not change. With two fingers down and one moving,
        // only the moving one is queued.
        if (!touch.isChanged) continue;
        sourceOf(userData).push(
            {kind, touch.identifier,
             Vec2(static_cast<float>(touch.targetX), static_cast<float>(touch.targetY)),
             Key::Count});
    }
    return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* userData) {
    const std::optional<Key> key = keyFromCode(event->code);
    if (!key) return EM_FALSE;
    // A held key repeats its keydown. The repeat is claimed so that the browser does not act on
    // it, but not queued, so one hold gives one press.
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && event->repeat) return EM_TRUE;
    sourceOf(userData).push({type == EMSCRIPTEN_EVENT_KEYDOWN ? WebInputSource::Kind::KeyDown
                                                              : WebInputSource::Kind::KeyUp,
                             0, Vec2(0.0f), *key});
    return EM_TRUE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* userData) {
    sourceOf(userData).push({WebInputSource::Kind::FocusLost, 0, Vec2(0.0f), Key::Count});
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* userData) {
    WebInputSource& source = sourceOf(userData);
    // Set directly because a hidden page may run no frames, and the frame clock must stop before
    // the next one. Becoming visible queues nothing.
    source.window().setHidden(event->hidden);
    if (event->hidden) source.push({WebInputSource::Kind::FocusLost, 0, Vec2(0.0f), Key::Count});
    return EM_FALSE;
}

// Registers the handlers, or removes them by passing null callbacks. Presses count only on the
// canvas, but mouse moves and releases are taken from the window, so a drag that leaves the canvas
// is still followed and ended. Touch events keep going to the element where the touch began, so
// the canvas is enough for them.
void listen(void* source, bool on) {
    const auto target = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_mousedown_callback(kCanvas, source, EM_FALSE, on ? onMouse : nullptr);
    emscripten_set_mousemove_callback(target, source, EM_FALSE, on ? onMouse : nullptr);
    emscripten_set_mouseup_callback(target, source, EM_FALSE, on ? onMouse : nullptr);
    emscripten_set_touchstart_callback(kCanvas, source, EM_FALSE, on ? onTouch : nullptr);
    emscripten_set_touchmove_callback(kCanvas, source, EM_FALSE, on ? onTouch : nullptr);
    emscripten_set_touchend_callback(kCanvas, source, EM_FALSE, on ? onTouch : nullptr);
    emscripten_set_touchcancel_callback(kCanvas, source, EM_FALSE, on ? onTouch : nullptr);
    emscripten_set_keydown_callback(target, source, EM_FALSE, on ? onKey : nullptr);
    emscripten_set_keyup_callback(target, source, EM_FALSE, on ? onKey : nullptr);
    emscripten_set_blur_callback(target, source, EM_FALSE, on ? onBlur : nullptr);
    emscripten_set_visibilitychange_callback(source, EM_FALSE, on ? onVisibility : nullptr);
}

}  // namespace

WebInputSource::WebInputSource(WebWindow& window) : window_(window) {
    // Reserved before listening starts, because push takes the queue's capacity as its limit for
    // mouse moves.
    queue_.reserve(kQueueRoom);
    listen(this, true);
}

WebInputSource::~WebInputSource() {
    // The handlers hold a raw pointer to this object, so they must be gone before it is.
    listen(this, false);
}

void WebInputSource::push(const Event& event) {
    // A page that runs no frames for a while (a stalled tab) drops further pointer moves rather
    // than grow without bound; presses and releases are always kept.
    if (queue_.size() == queue_.capacity() && event.kind == Kind::MouseMove) return;
    // A press that arrives at a full queue makes the vector grow, and the larger capacity is then
    // the limit for moves.
    queue_.push_back(event);
}

void WebInputSource::poll(Input& input, std::uint64_t) {
    // The sizes come first: apply divides by the window size, and the pointer translation needs
    // the current sizes before it sees a point.
    window_.fitCanvas();
    pointer_.setSizes(input, window_.windowSize(), window_.drawableSize());
    for (const Event& event : queue_) apply(input, event);
    // Clearing keeps the capacity, so the next frame's events reuse the same memory.
    queue_.clear();
}

void WebInputSource::apply(Input& input, const Event& event) {
    // Fingers are passed as fractions of the canvas, the mouse in CSS pixels: a touch at (200,
    // 100) on an 800 by 400 canvas becomes (0.25, 0.25). The divisor is never zero, since
    // WebWindow starts at size 1 and fitCanvas ignores anything smaller.
    const Vec2 fraction = event.point / window_.windowSize();
    switch (event.kind) {
        case Kind::MouseDown:
            pointer_.mouseDown(input, event.point);
            break;
        case Kind::MouseMove:
            pointer_.mouseMove(input, event.point);
            break;
        case Kind::MouseUp:
            pointer_.mouseUp(input, event.point);
            break;
        case Kind::FingerDown:
            pointer_.fingerDown(input, event.finger, fraction);
            break;
        case Kind::FingerMove:
            pointer_.fingerMove(input, event.finger, fraction);
            break;
        case Kind::FingerUp:
            pointer_.fingerUp(input, event.finger, fraction);
            break;
        case Kind::KeyDown:
            input.pressKey(event.key);
            break;
        case Kind::KeyUp:
            input.releaseKey(event.key);
            break;
        case Kind::FocusLost:
            pointer_.releaseAll(input);
            break;
    }
}

}  // namespace engine

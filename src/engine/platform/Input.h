#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key : std::uint8_t {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Escape,
    Return,
    LeftShift,
    RightShift,
    Left,
    Right,
    Up,
    Down,
    Count
};

// "a".."z", "0".."9", "space", "escape", "return", "left shift", "right shift", "left", "right",
// "up", "down"; case-insensitive.
std::optional<Key> keyFromName(std::string_view name);

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// What the player did this frame. A backend (window events or a script) fills it at the start of
// each frame; the game only reads it.
class Input {
public:
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_[static_cast<std::size_t>(index)]; }

    bool mouseButtonDown() const { return mouseDown_; }
    bool mouseButton() const { return mouseHeld_; }
    bool mouseButtonUp() const { return mouseUp_; }
    Vec2 mousePosition() const { return mousePosition_; }

    bool keyDown(Key key) const { return keysDown_[index(key)]; }
    bool key(Key key) const { return keysHeld_[index(key)]; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // Backend side. beginFrame clears the per-frame edges and advances touch phases.
    void beginFrame();
    void setScreenSize(int width, int height);
    // The first touch (mouse or finger): pressed at a position, moved by a delta, released.
    // A delta that is not finite or reaches past the screen in one step comes from a broken
    // source: it is cut to the screen (not a number counts as no movement), with one warning.
    void pressPointer(Vec2 position);
    void movePointer(Vec2 delta);
    void releasePointer();
    void setPointerPosition(Vec2 position);
    void pressKey(Key key);
    void releaseKey(Key key);
    // Extra fingers beyond the first, by id.
    void setTouch(const Touch& touch);
    void removeTouch(int id);

private:
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    Touch* findTouch(int id);
    Vec2 withinTheScreen(Vec2 delta);

    std::vector<Touch> touches_;
    std::vector<int> endedTouches_;
    bool mouseDown_ = false;
    bool mouseHeld_ = false;
    bool mouseUp_ = false;
    Vec2 mousePosition_{0.0f};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keysDown_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keysHeld_{};
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    bool warnedAbsurdDelta_ = false;
};

}  // namespace engine

#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/platform/Input.h"

namespace engine {

// Turns window-system pointer events into engine::Input calls. Events arrive in window units with
// y pointing down (mouse) or as fractions of the window (fingers); Input wants drawable pixels from
// the bottom-left corner. The mouse's left button or the first finger down is the first touch;
// further fingers become extra touches with ids 1, 2, ...
class PointerTranslator {
public:
    static constexpr int kMaxExtraFingers = 9;

    // Window units and drawable pixels differ on high-density screens.
    void setSizes(Input& input, Vec2 windowSize, Vec2 drawableSize);

    void mouseDown(Input& input, Vec2 windowPoint);
    void mouseMove(Input& input, Vec2 windowPoint);
    void mouseUp(Input& input, Vec2 windowPoint);

    void fingerDown(Input& input, std::int64_t finger, Vec2 fraction);
    void fingerMove(Input& input, std::int64_t finger, Vec2 fraction);
    void fingerUp(Input& input, std::int64_t finger, Vec2 fraction);

    // Lifts the mouse button and every finger where they are (the window lost the focus, so their
    // own release may never arrive).
    void releaseAll(Input& input);

private:
    enum class Owner : std::uint8_t { None, Mouse, Finger };

    Vec2 fromWindow(Vec2 windowPoint) const;
    Vec2 fromFraction(Vec2 fraction) const;
    void movePrimary(Input& input, Vec2 pixel);
    // Touch id of an extra finger, or nothing when it is not tracked.
    std::optional<int> extraId(std::int64_t finger) const;

    Owner owner_ = Owner::None;
    std::int64_t primaryFinger_ = 0;
    Vec2 primaryPosition_{0.0f};
    std::array<std::optional<std::int64_t>, kMaxExtraFingers> extraFingers_{};
    Vec2 windowSize_{1.0f};
    Vec2 drawableSize_{1.0f};
};

}  // namespace engine

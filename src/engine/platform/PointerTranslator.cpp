/*
 * Turns mouse and finger events into the pointer and touches of Input, in drawable pixels with y
 * pointing up. The first press, by mouse or finger, owns the pointer until it is released;
 * meanwhile mouse presses are ignored and further fingers take slots in extraFingers_. A slot's
 * index plus one is its touch id, as 0 belongs to the pointer. Positions are scaled by the sizes
 * last given to setSizes().
 */
#include "engine/platform/PointerTranslator.h"

#include <algorithm>

namespace engine {

namespace {

const Touch* findTouch(const Input& input, int id) {
    for (int i = 0; i < input.touchCount(); ++i) {
        if (input.touch(i).id == id) return &input.touch(i);
    }
    return nullptr;
}

}  // namespace

void PointerTranslator::setSizes(Input& input, Vec2 windowSize, Vec2 drawableSize) {
    // At least 1 each way, so that fromWindow() cannot divide by zero.
    windowSize_ = glm::max(windowSize, Vec2(1.0f));
    drawableSize_ = glm::max(drawableSize, Vec2(1.0f));
    input.setScreenSize(static_cast<int>(drawableSize_.x), static_cast<int>(drawableSize_.y));
}

Vec2 PointerTranslator::fromWindow(Vec2 windowPoint) const {
    // Window coordinates name whole units; aim at the middle of the unit.
    const Vec2 scale = drawableSize_ / windowSize_;
    // For a 100x200 window on a 200x400 drawable, (10, 20) becomes x = 10.5 * 2 = 21 and y = 400 -
    // 20.5 * 2 = 359.
    return {(windowPoint.x + 0.5f) * scale.x, drawableSize_.y - (windowPoint.y + 0.5f) * scale.y};
}

Vec2 PointerTranslator::fromFraction(Vec2 fraction) const {
    // Fractions run down from the top: (0.25, 0.25) on 1080x1920 is (270, 1440).
    return {fraction.x * drawableSize_.x, (1.0f - fraction.y) * drawableSize_.y};
}

void PointerTranslator::movePrimary(Input& input, Vec2 pixel) {
    // An event without movement must not turn a stationary touch into a moved one.
    if (pixel == primaryPosition_) return;
    // Input takes steps, not positions, so the last pixel is remembered to measure the next step
    // from.
    input.movePointer(pixel - primaryPosition_);
    primaryPosition_ = pixel;
}

void PointerTranslator::mouseDown(Input& input, Vec2 windowPoint) {
    if (owner_ != Owner::None) return;
    owner_ = Owner::Mouse;
    primaryPosition_ = fromWindow(windowPoint);
    input.pressPointer(primaryPosition_);
}

void PointerTranslator::mouseMove(Input& input, Vec2 windowPoint) {
    if (owner_ == Owner::Mouse) {
        movePrimary(input, fromWindow(windowPoint));
    } else if (owner_ == Owner::None) {
        // With nothing pressed the cursor only hovers: its position changes, but no touch moves.
        // While a finger owns the pointer, mouse moves are dropped.
        input.setPointerPosition(fromWindow(windowPoint));
    }
}

void PointerTranslator::mouseUp(Input& input, Vec2 windowPoint) {
    if (owner_ != Owner::Mouse) return;
    // Moves before releasing, since Input no longer moves a touch that has ended.
    movePrimary(input, fromWindow(windowPoint));
    input.releasePointer();
    owner_ = Owner::None;
}

std::optional<int> PointerTranslator::extraId(std::int64_t finger) const {
    // An empty slot does not compare equal to any finger.
    const auto slot = std::find(extraFingers_.begin(), extraFingers_.end(), finger);
    if (slot == extraFingers_.end()) return std::nullopt;
    return static_cast<int>(slot - extraFingers_.begin()) + 1;
}

void PointerTranslator::fingerDown(Input& input, std::int64_t finger, Vec2 fraction) {
    const Vec2 pixel = fromFraction(fraction);
    if (owner_ == Owner::None) {
        owner_ = Owner::Finger;
        primaryFinger_ = finger;
        primaryPosition_ = pixel;
        input.pressPointer(pixel);
        return;
    }
    // Takes the lowest empty slot, so the id of a lifted finger is used again.
    const auto freeSlot = std::find(extraFingers_.begin(), extraFingers_.end(), std::nullopt);
    if (freeSlot == extraFingers_.end()) return;  // more fingers than anyone plays with
    *freeSlot = finger;
    const int id = static_cast<int>(freeSlot - extraFingers_.begin()) + 1;
    input.setTouch(Touch{id, pixel, Vec2(0.0f), TouchPhase::Began});
}

void PointerTranslator::fingerMove(Input& input, std::int64_t finger, Vec2 fraction) {
    const Vec2 pixel = fromFraction(fraction);
    if (owner_ == Owner::Finger && finger == primaryFinger_) {
        movePrimary(input, pixel);
        return;
    }
    const std::optional<int> id = extraId(finger);
    // Covers fingers turned away when the slots were full.
    if (!id) return;
    const Touch* current = findTouch(input, *id);
    if (!current) return;
    // A copy to edit, as Input hands out its touches read-only.
    Touch moved = *current;
    // Needs the old position, so it comes before the next line. Steps add up within a frame: 100
    // to 110 to 115 gives 15.
    moved.deltaPosition += pixel - moved.position;
    moved.position = pixel;
    if (moved.phase != TouchPhase::Began) moved.phase = TouchPhase::Moved;
    input.setTouch(moved);
}

void PointerTranslator::fingerUp(Input& input, std::int64_t finger, Vec2 fraction) {
    if (owner_ == Owner::Finger && finger == primaryFinger_) {
        movePrimary(input, fromFraction(fraction));
        input.releasePointer();
        // Other fingers keep their slots and ids; the pointer goes to the next press, not to one
        // of them.
        owner_ = Owner::None;
        return;
    }
    const std::optional<int> id = extraId(finger);
    if (!id) return;
    // Looks the finger up by its slot, so the slot is emptied last.
    fingerMove(input, finger, fraction);
    input.removeTouch(*id);
    extraFingers_[static_cast<std::size_t>(*id - 1)].reset();
}

void PointerTranslator::releaseAll(Input& input) {
    // Ends everything where it last was, as no final position is given.
    if (owner_ != Owner::None) input.releasePointer();
    owner_ = Owner::None;
    for (std::size_t slot = 0; slot < extraFingers_.size(); ++slot) {
        if (!extraFingers_[slot]) continue;
        input.removeTouch(static_cast<int>(slot) + 1);
        extraFingers_[slot].reset();
    }
}

}  // namespace engine

#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

// What a tween animates, and so how it reads its start value and writes its current one.
enum class TweenKind : std::uint8_t {
    Float,
    Int,
    Colour,
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    Scale,
    ShakePosition,
    ShakeRotation,
    Jump,
    LocalJump,
    Timer,  // moves nothing: waits out its duration for its completion
};

// Where a step left the clock: inside the same play, inside a later play, or past the last one.
enum class ClockStep : std::uint8_t { SamePlay, NewPlay, Ended };

// How kill and complete may find a tween besides its target.
enum class TweenIdKind : std::uint8_t { None, Int, String };

// The part of a tween that every step touches, kept to one cache line: the clock, the start and
// end values (a float, a vector, a colour or a rotation, depending on the kind), and what a step
// needs to reach and move its target.
struct alignas(64) TweenState {
    // Which axes a position tween writes (moveX touches only x, so it can run beside moveY).
    static constexpr std::uint8_t kAllAxes = 0b111;

    Vec4 from{0.0f};
    Vec4 to{0.0f};
    float elapsed = 0.0f;  // seconds into the current play
    float duration = 0.0f;
    float delay = 0.0f;          // seconds still to wait before the start value is read
    std::int32_t playsLeft = 0;  // plays after the current one; -1 without end
    TweenKind kind = TweenKind::Float;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    std::uint8_t flags = 0;
    std::uint8_t axes = kAllAxes;
    RotateMode rotateMode = RotateMode::Shortest;
    TweenIdKind idKind = TweenIdKind::None;
    Ref<GameObject> target;  // set with HasTarget

    enum Flag : std::uint8_t {
        Alive = 1 << 0,
        Newborn = 1 << 1,   // made while the engine was busy: waits until it is done
        Started = 1 << 2,   // the delay is over and the start value has been read
        Backward = 1 << 3,  // a yoyo play running from the end value back to the start
        HasTarget = 1 << 4,
        HasUpdate = 1 << 5,
    };
    bool has(Flag flag) const { return (flags & flag) != 0; }
    void set(Flag flag, bool on) { flags = on ? flags | flag : flags & ~flag; }
    // Alive and not waiting for the engine to finish what it is doing.
    bool isRunnable() const { return (flags & (Alive | Newborn)) == Alive; }
    bool endless() const { return playsLeft < 0; }
    bool isShake() const {
        return kind == TweenKind::ShakePosition || kind == TweenKind::ShakeRotation;
    }

    ClockStep advance(float seconds) {
        elapsed += seconds;
        return elapsed < duration ? ClockStep::SamePlay : endPlays();
    }
    // Time through the current play in [0, 1], reversed on a backward yoyo play.
    float progress() const { return directed(duration > 0.0f ? elapsed / duration : 1.0f); }
    // Where the last play ends: the start value after an even number of yoyo plays.
    float finalProgress() const;
    float floatAt(float progress) const {
        return glm::mix(from.x, to.x, evaluateEase(ease, progress));
    }

    // A running float tween with nothing to check or call beyond its setter: the common case,
    // which the step takes on a short path.
    bool isPlainFloat() const {
        constexpr std::uint8_t kChecked = Alive | Newborn | Started | HasTarget | HasUpdate;
        return (flags & kChecked) == (Alive | Started) && kind == TweenKind::Float;
    }
    // The short path: advance() and floatAt() for a step known to end inside the current play.
    float advanceInsidePlay(float seconds) {
        elapsed += seconds;
        return glm::mix(from.x, to.x, easeCurve(ease, directed(elapsed / duration)));
    }

private:
    // The clock has run past the end of the current play.
    ClockStep endPlays();
    float directed(float forward) const { return has(Backward) ? 1.0f - forward : forward; }
};
static_assert(sizeof(TweenState) == 64, "a step reads one cache line per tween");

}  // namespace engine

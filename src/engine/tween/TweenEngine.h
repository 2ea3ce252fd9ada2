#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/InplaceFunction.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;

using FloatSetter = InplaceFunction<void(float), 48>;
using IntSetter = InplaceFunction<void(int), 48>;
using FloatGetter = InplaceFunction<float(), 48>;
using ColorSetter = InplaceFunction<void(const Color&), 48>;
using ColorGetter = InplaceFunction<Color(), 48>;

// Runs every tween of the game on scaled time, in the tween step of the frame. Tweens live in a
// recycled pool: starting one after warm-up allocates nothing.
class TweenEngine {
public:
    TweenEngine();
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // Placement of a scene object (the object is the tween's target).
    Tween move(GameObject& target, const Vec3& to, float duration);
    Tween moveX(GameObject& target, float to, float duration);
    Tween moveY(GameObject& target, float to, float duration);
    Tween moveZ(GameObject& target, float to, float duration);
    Tween localMove(GameObject& target, const Vec3& to, float duration);
    Tween localMoveX(GameObject& target, float to, float duration);
    Tween localMoveY(GameObject& target, float to, float duration);
    Tween localMoveZ(GameObject& target, float to, float duration);
    Tween rotate(GameObject& target, const Vec3& eulerTo, float duration,
                 RotateMode mode = RotateMode::Shortest);
    Tween localRotate(GameObject& target, const Vec3& eulerTo, float duration,
                      RotateMode mode = RotateMode::Shortest);
    Tween scale(GameObject& target, const Vec3& to, float duration);
    Tween scale(GameObject& target, float uniformTo, float duration);
    // Oscillates around the start value, fading toward the end; ends exactly where it started.
    Tween shakePosition(GameObject& target, float duration, const Vec3& strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    Tween shakeRotation(GameObject& target, float duration, const Vec3& strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    // Moves to `to` while the height follows `jumps` arcs of `power`; ends exactly on `to`.
    Tween jump(GameObject& target, const Vec3& to, float power, int jumps, float duration);
    Tween localJump(GameObject& target, const Vec3& to, float power, int jumps, float duration);

    // Plain values through a setter (no target unless one is set).
    Tween value(float from, float to, float duration, FloatSetter setter);
    Tween value(int from, int to, float duration, IntSetter setter);
    // A property of some component: the start value is read when the tween starts.
    Tween property(GameObject& target, FloatGetter get, FloatSetter set, float to, float duration);
    Tween colorProperty(GameObject& target, ColorGetter get, ColorSetter set, const Color& to,
                        float duration);

    // Kill stops matching tweens without callbacks; complete jumps them to their final value and
    // runs their completion (endless loops are left running). Both return how many matched.
    int kill(const GameObject& target);
    int kill(int id);
    int kill(std::string_view id);
    int complete(const GameObject& target);
    int complete(int id);
    int complete(std::string_view id);
    void killAll();

    // Advances every running tween by scaled seconds.
    void step(float deltaSeconds);
    std::size_t activeCount() const;

private:
    friend class Tween;
    struct Impl;
    Impl* impl_;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenFunctions.h"
#include "engine/tween/TweenPool.h"

namespace engine {

class GameObject;
class Random;

// Runs every tween of the game on scaled time, in the tween step of the frame. Tweens live in a
// recycled pool: starting one after warm-up allocates nothing. Shakes draw their paths from the
// given random source.
class TweenEngine {
public:
    explicit TweenEngine(Random& random);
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
    // Oscillates the local position or rotation around its start value, fading toward the end;
    // ends exactly where it started. Shakes run on linear time (the fade is their easing) and
    // every loop is a fresh shake.
    Tween shakePosition(GameObject& target, float duration, const Vec3& strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    Tween shakeRotation(GameObject& target, float duration, const Vec3& strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    // Moves to `to` while the height follows `jumps` arcs of `power`; ends exactly on `to`.
    Tween jump(GameObject& target, const Vec3& to, float power, int jumps, float duration);
    Tween localJump(GameObject& target, const Vec3& to, float power, int jumps, float duration);

    // Runs `action` after `seconds` of scaled time; dies unrun with `owner` (and so with the scene
    // that owns it).
    Tween delay(GameObject& owner, float seconds, TweenCallback action);

    // Plain values through a setter (no target unless one is set).
    Tween value(float from, float to, float duration, FloatSetter setter);
    Tween value(int from, int to, float duration, IntSetter setter);
    // A property of some component: the start value is read when the tween starts.
    Tween property(GameObject& target, FloatGetter get, FloatSetter set, float to, float duration);
    Tween colorProperty(GameObject& target, ColorGetter get, ColorSetter set, const Color& to,
                        float duration);

    // Kill stops matching tweens without callbacks; complete jumps them to their final value and
    // runs their completion (endless loops are left running; tweens started by those completions
    // are not completed in turn). Both return how many they ended.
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

    // Counts the calls under way that may run callbacks; newborn tweens and retired slots wait
    // until the outermost one is done.
    class BusyScope {
    public:
        explicit BusyScope(TweenEngine& engine) : engine_(engine) { ++engine_.busyDepth_; }
        ~BusyScope() {
            if (--engine_.busyDepth_ == 0) engine_.pool_.release();
        }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        TweenEngine& engine_;
    };

    Tween create(TweenKind kind, GameObject* target, float duration);
    Tween transformTween(TweenKind kind, GameObject& target, const Vec3& to, float duration,
                         std::uint8_t axes = TweenState::kAllAxes);
    Tween shake(TweenKind kind, GameObject& target, float duration, const Vec3& strength,
                int vibrato, float randomness, bool fadeOut);
    Tween jumpTween(TweenKind kind, GameObject& target, const Vec3& to, float power, int jumps,
                    float duration);

    template <class Matches>
    int killWhere(Matches matches);
    template <class Matches>
    int completeWhere(Matches matches);
    bool hasTargetObject(std::uint32_t index, const GameObject& target) const;
    bool hasId(std::uint32_t index, int id) const;
    bool hasId(std::uint32_t index, std::string_view id) const;

    void advance(std::uint32_t index, float seconds);
    // Reads the start value once the delay is over; false while still waiting or if the tween
    // died meanwhile.
    bool begin(std::uint32_t index, float& seconds);
    void readStartValue(std::uint32_t index);
    // False if the target has gone (the tween is then killed).
    bool apply(std::uint32_t index, float progress);
    void applyToTransform(std::uint32_t index, GameObject& object, float progress);
    // Ends the tween on its final value and runs its callbacks.
    // Jumps to the final value; the callbacks run at once, or, during a step, once every tween
    // has been advanced (so a completion sees this step's values of all the others).
    void finish(std::uint32_t index, bool inStep = false);
    void runEndCallbacks(std::uint32_t index);
    // Tweens that ended in one step complete in the order they were made, whichever slots they
    // took.
    void sortEndedByStartOrder();
    // False for endless tweens (left running) and for tweens whose target has gone.
    bool completeTween(std::uint32_t index);

    Random& random_;
    TweenPool pool_;
    int busyDepth_ = 0;
    std::uint64_t nextStartOrder_ = 0;
    std::vector<std::uint32_t> endedInStep_;
};

}  // namespace engine

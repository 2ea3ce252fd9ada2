#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/InplaceFunction.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;
class TweenEngine;
struct TweenState;
struct TweenRecord;

enum class LoopType : std::uint8_t { Restart, Yoyo };
// Shortest path, or the full relative turn asked for (e.g. +360 about an axis).
enum class RotateMode : std::uint8_t { Shortest, FullTurn };

using TweenCallback = InplaceFunction<void(), 48>;

// Handle to a running tween, returned by every TweenEngine factory for chaining options. It goes
// inert once the tween has finished or been killed (its slot is recycled).
class Tween {
public:
    Tween() = default;

    Tween& setEase(Ease ease);
    Tween& setDelay(float seconds);
    // count -1 loops without end.
    Tween& setLoops(int count, LoopType type = LoopType::Restart);
    // The end value is added to the start value read when the tween starts.
    Tween& setRelative(bool relative = true);
    Tween& setId(int id);
    Tween& setId(std::string_view id);
    // Ties the tween to an object: it dies silently with it and kill/complete by target find it.
    Tween& setTarget(GameObject& target);
    Tween& onUpdate(TweenCallback callback);
    Tween& onComplete(TweenCallback callback);

    bool isActive() const;
    void kill();
    void complete();

private:
    friend class TweenEngine;
    Tween(TweenEngine* engine, std::uint32_t index, std::uint32_t generation)
        : engine_(engine), index_(index), generation_(generation) {}
    // Null once the tween has ended.
    TweenState* liveState() const;
    TweenRecord* liveRecord() const;

    TweenEngine* engine_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine

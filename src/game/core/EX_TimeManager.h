#pragma once

#include "engine/tween/Tween.h"
#include "game/core/Singleton.h"

namespace game {

// Sets the frame rate, and owns every delayed step of the game: a delayed step is a timer on this
// object, so it runs on scaled time and a scene reload cancels it.
class EX_TimeManager : public Singleton<EX_TimeManager> {
public:
    void Awake() override;

    // Runs `action` after `seconds` of scaled game time.
    static void After(float seconds, engine::TweenCallback action);
};

}  // namespace game

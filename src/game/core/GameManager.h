/*
 * Holds the state of a run and the common steps that end it, along with small pointer, angle and
 * money helpers. A run begins in Pause; Win and Lose move it on through SetState, which also emits
 * a trace event, then play a haptic and open their panel. Win first saves the next level number,
 * which EX_LevelManager reads when it wakes.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/EngineContext.h"
#include "engine/core/Math.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/services/Trace.h"
#include "engine/store/Settings.h"
#include "game/core/EX_LevelManager.h"
#include "game/core/MoneyText.h"
#include "game/core/Singleton.h"
#include "game/ui/EX_UIManager.h"

namespace game {

// The generic game-state base: the run's state machine and the shared win and lose steps.
template <class T>
class GameManager : public Singleton<T> {
public:
    enum class STATE : std::int32_t { Play = 0, Pause = 1, Lose = 2, Win = 3 };

    STATE state = STATE::Pause;

    static const char* StateName(STATE s) {
        switch (s) {
            case STATE::Play:
                return "Play";
            case STATE::Pause:
                return "Pause";
            case STATE::Lose:
                return "Lose";
            case STATE::Win:
                return "Win";
        }
        // Reached only by a value outside the enum, such as one cast from an integer.
        return "Pause";
    }

    void Start() override {
        if (auto* ui = EX_UIManager::Instance()) ui->SetLevelNumber();
    }

    virtual void Perfect() {}

    virtual void Win() {
        EX_UIManager* ui = EX_UIManager::Instance();
        if (ui) ui->ConfettiEnable();
        EX_LevelManager::WithInstance([](const EX_LevelManager& levels) {
            // A second Win in the same run writes the same number, since currentLevelNumber itself
            // is left alone.
            engine::context::settings().setInt("level", levels.currentLevelNumber + 1);
        });
        SetState(STATE::Win);
        engine::context::haptics().playPreset(engine::HapticPreset::Success);
        if (ui) ui->ShowLevelCompletePanel(3);
    }

    virtual void Lose() {
        SetState(STATE::Lose);
        engine::context::haptics().playPreset(engine::HapticPreset::Failure);
        if (auto* ui = EX_UIManager::Instance()) ui->ShowGameOverPanel();
    }

    // The pointer position as a fraction of the screen size.
    engine::Vec2 GetMousePosition() const {
        const engine::Input& input = engine::context::input();
        const engine::Vec2 p = input.mousePosition();
        return {p.x / static_cast<float>(input.screenWidth()),
                p.y / static_cast<float>(input.screenHeight())};
    }

    // Takes off one turn at most: 270 becomes -90 and 180 stays 180, but 720 only comes down to
    // 360.
    static float ConvertAngle(float _angle) { return _angle > 180.0f ? _angle - 360.0f : _angle; }

    // Clamps an angle in degrees to [min, max], ranges crossing 0 included; the result is in
    // [0, 360].
    static float ClampAngle(float angle, float min, float max) {
        // All three values must be wrapped before the comparisons below. For -50 in [-30, 30] they
        // become 310, 330 and 30: keepAbove raises 310 to 330, and keepBelow leaves 330 alone.
        angle = wrap(angle);
        min = wrap(min);
        max = wrap(max);
        angle = keepAbove(angle, min);
        return keepBelow(angle, max);
    }

    static std::string ReturnMoneyText(float Money, std::string_view format) {
        return DollarMoneyText(Money, format);
    }
    static std::string ReturnMoneyText(float Money) { return DollarMoneyText(Money, "F1"); }

protected:
    void SetState(STATE to) {
        state = to;
        engine::Trace::emit("state", {{"to", std::string_view(StateName(to))}});
    }

private:
    static float wrap(float x) {
        // Rounding down brings negatives into range: -30 gives -30 + 360 = 330. A tiny negative
        // can round to 360 itself.
        const float w = x - std::floor(x / 360.0f) * 360.0f;
        return w < 0.0f ? 0.0f : (w > 360.0f ? 360.0f : w);
    }
    static float shifted(float x) { return x > 180.0f ? x - 180.0f : x; }
    static float keepAbove(float angle, float min) {
        // An angle less than half a turn ahead of min stays. Within one half of the circle the
        // larger value is ahead; across halves the shifted order is reversed, so 20 against a min
        // of 330 compares 20 with 150 and stays.
        const bool oneAbove = (angle > 180.0f) != (min > 180.0f);
        const bool stays = oneAbove ? shifted(angle) < shifted(min) : shifted(angle) > shifted(min);
        return stays ? angle : min;
    }
    static float keepBelow(float angle, float max) {
        // The mirror of keepAbove: against a max of 30, 350 shifts to 170, counts as behind it and
        // stays, while 50 is in the same half, is larger, and gives 30.
        const bool oneAbove = (angle > 180.0f) != (max > 180.0f);
        const bool stays = oneAbove ? shifted(angle) > shifted(max) : shifted(angle) < shifted(max);
        return stays ? angle : max;
    }
};

}  // namespace game

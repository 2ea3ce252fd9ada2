#pragma once

#include <array>

#include "engine/core/Behaviour.h"

namespace game {

// On an interface button: a press runs one handler of the interface manager.
class InterfaceButton : public engine::Behaviour {
public:
    enum class Actions {
        Next,
        Replay,
        Home,
        Play,
        Revive,
        Skip,
        Haptic,
        Sound,
        Continue,
        PreviousLevel,
        NextLevel
    };
    static constexpr std::array<const char*, 11> kActionNames{
        "Next",   "Replay", "Home",     "Play",          "Revive",   "Skip",
        "Haptic", "Sound",  "Continue", "PreviousLevel", "NextLevel"};

    Actions action = Actions::Next;

    void Awake() override;
    void reflect(engine::FieldVisitor& v) override;

    static void Run(Actions action);
};

}  // namespace game

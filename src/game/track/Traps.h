#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace game {

// A track object that plays its authored phases (turn by some angles, shift by an offset) one
// after another for ever, pausing after each.
class Traps : public engine::Behaviour {
public:
    enum class mode : std::int32_t { rotate = 0, move = 1, explode = 2 };
    static constexpr std::array<const char*, 3> kModeNames{"rotate", "move", "explode"};

    struct Phase {
        Traps::mode mode = Traps::mode::rotate;
        // Degrees about the world axes for a turn, a world offset for a shift.
        engine::Vec3 vector{0.0f};
        float time = 0;
        engine::Ease easeType = engine::Ease::OutQuad;
        float delay = 0;
        void reflect(engine::FieldVisitor& v);
    };

    std::vector<Phase> Phases;
    float startDelay = 0;

    // Runs the next phase of the cycle.
    void PhaseController();
    void RunPhase(const Phase& phase);

    void Start() override;

    void reflect(engine::FieldVisitor& v) override;

private:
    // Runs the next phase after `seconds` of game time.
    void nextPhaseAfter(float seconds);

    int phaseCount = 0;
};

}  // namespace game

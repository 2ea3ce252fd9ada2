/*
 * Plays a list of phases round and round as a chain of callbacks. Start repairs bad times and
 * schedules the first phase. PhaseController runs the phase at phaseCount and moves the count on,
 * and the end of that phase's tween schedules the next one after its delay. An empty list or an
 * explode phase schedules nothing, so the chain stops there.
 */
#include "game/track/Traps.h"

#include <cmath>
#include <string>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/services/Log.h"
#include "engine/tween/TweenEngine.h"
#include "game/core/EX_TimeManager.h"

namespace game {

namespace {

// Zero or more seconds (not a number fails too).
bool isTime(float seconds) {
    return seconds >= 0 && std::isfinite(seconds);
}

}  // namespace

void Traps::Phase::reflect(engine::FieldVisitor& v) {
    v.enumField("mode", mode, kModeNames);
    v.field("vector", vector);
    v.field("time", time);
    v.enumField("easeType", easeType, engine::kEaseNames);
    v.field("delay", delay);
}

void Traps::Start() {
    for (std::size_t i = 0; i < Phases.size(); ++i) {
        Phase& phase = Phases[i];
        if (isTime(phase.time) && isTime(phase.delay)) continue;
        engine::Log::warning("Traps '" + gameObject().name() + "': phase " + std::to_string(i) +
                             " has a time or delay that is not a time; using 0");
        // Each value is replaced on its own, so a good delay survives a bad time.
        if (!isTime(phase.time)) phase.time = 0;
        if (!isTime(phase.delay)) phase.delay = 0;
    }
    nextPhaseAfter(startDelay);
}

void Traps::nextPhaseAfter(float seconds) {
    EX_TimeManager::After(seconds, [trap = engine::Ref<Traps>(this)] {
        if (Traps* t = trap.get()) t->PhaseController();
    });
}

void Traps::PhaseController() {
    if (Phases.empty()) return;
    // Wrapped before use, so the index stays in range: three phases run as 0, 1, 2, and a count of
    // 3 goes back to 0.
    if (phaseCount == static_cast<int>(Phases.size())) phaseCount = 0;
    RunPhase(Phases[static_cast<std::size_t>(phaseCount)]);
    ++phaseCount;
}

void Traps::RunPhase(const Phase& phase) {
    engine::TweenEngine& tweens = engine::context::tweens();
    engine::Tween motion;
    switch (phase.mode) {
        case mode::rotate:
            motion =
                tweens.rotate(gameObject(), phase.vector, phase.time, engine::RotateMode::FullTurn);
            break;
        case mode::move:
            motion = tweens.move(gameObject(), phase.vector, phase.time);
            break;
        case mode::explode:
            // No explosion is drawn yet, and the cycle ends here.
            return;
    }
    // The vector is an offset from where the trap stands, so a move of 2 along x adds 2 on each
    // round unless another phase takes it back.
    motion.setRelative()
        .setEase(phase.easeType)
        .onComplete([trap = engine::Ref<Traps>(this), pause = phase.delay] {
            if (Traps* t = trap.get()) t->nextPhaseAfter(pause);
        });
}

void Traps::reflect(engine::FieldVisitor& v) {
    v.field("Phases", Phases);
    v.field("startDelay", startDelay);
}

}  // namespace game

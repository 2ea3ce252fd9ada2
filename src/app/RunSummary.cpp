/*
 * Gathers the figures of one run from two sides and writes them as a "summary" event when the run
 * ends. Trace events are counted as they pass through on their way to the trace file, and after
 * each frame the game's own state is read into the same record. A run lasts from one scene load to
 * the next: a change in the engine's load counter closes the old record and opens a new one.
 * BalanceTable reads its rows from such traces, so the field names are shared with it.
 */
#include "app/RunSummary.h"

#include "app/TraceWriter.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/World.h"
#include "game/core/EX_GameManager.h"
#include "game/core/EX_LevelManager.h"
#include "game/economy/EX_CurrencyManager.h"
#include "game/player/PlayerController.h"
#include "game/track/LevelEnd.h"

namespace app {

namespace {

// Looks without the side effect of Instance(), which would make a missing manager.
template <class T>
T* find() {
    return engine::context::world().findObjectOfType<T>();
}

bool firstFingerLifted(const engine::Input& input) {
    return input.touchCount() > 0 && input.touch(0).phase == engine::TouchPhase::Ended;
}

// States other than Win and Lose, a run still in play among them, give "none", which is also the
// default outcome of a BalanceTable row.
const char* outcomeOf(game::EX_GameManager::STATE state) {
    switch (state) {
        case game::EX_GameManager::STATE::Win:
            return "win";
        case game::EX_GameManager::STATE::Lose:
            return "lose";
        default:
            return "none";
    }
}

// A "price" that is not held as a float is passed over, and without a usable one the result is 0,
// so the sum of the caller stays as it was.
float priceOf(std::initializer_list<engine::TraceField> fields) {
    for (const engine::TraceField& field : fields) {
        if (field.name != "price") continue;
        if (const float* price = std::get_if<float>(&field.value)) return *price;
    }
    return 0.0f;
}

}  // namespace

// Counts a few names and forwards every event unchanged, including those it does not know.
void RunSummary::event(std::string_view name, std::initializer_list<engine::TraceField> fields) {
    if (name == "shot") ++current_.shots;
    if (name == "purchase") spentOnUpgrades_ += priceOf(fields);
    if (name == "wall") ++current_.wallsBroken;
    if (name == "crash") {
        // The kart hops back off the wall, so the distance is the one measured at the crash.
        for (const engine::TraceField& field : fields) {
            if (field.name == "distance" && std::holds_alternative<float>(field.value)) {
                // A crash short of the finish line counts as 0. The flag stops observeScene from
                // overwriting the figure: after a crash at 12.5 and a hop back to 11.8, the run
                // keeps 12.5.
                current_.finishDistance = std::max(0.0f, std::get<float>(field.value));
                crashed_ = true;
            }
        }
    }
    if (trace_) trace_->event(name, fields);
}

void RunSummary::beginRun() {
    engine::Engine& e = engine::Engine::current();
    current_ = Run{};
    crashed_ = false;
    running_ = true;
    runStartFrame_ = e.time().frameCount();
    // Baseline for the credited money. Starting at 500, spending 120 on an upgrade and being
    // credited 80 leaves 460 saved, and 460 - 500 + 120 gives the 80 back.
    moneyAtStart_ = e.settings().getFloat("Currency", 0.0f);
    spentOnUpgrades_ = 0.0f;
    // Looked up once for each scene and held as Refs, which observeScene tests before each use,
    // since either manager may be missing.
    manager_ = engine::Ref(find<game::EX_GameManager>());
    currency_ = engine::Ref(find<game::EX_CurrencyManager>());
    if (const auto* levels = find<game::EX_LevelManager>())
        current_.level = levels->BuiltLevelName();
}

void RunSummary::afterFrame() {
    engine::Engine& e = engine::Engine::current();
    if (e.sceneLoads() != sceneLoads_) {
        // The record still holds what was observed before the new scene came up, so it has to be
        // closed before beginRun clears it.
        if (running_) endRun();
        sceneLoads_ = e.sceneLoads();
        beginRun();
    }
    observeScene();
}

void RunSummary::observeScene() {
    engine::Engine& e = engine::Engine::current();
    current_.frames = e.time().frameCount() - runStartFrame_;
    // Read ahead of the manager test, so a scene without a game manager still reports its frames
    // and high score.
    current_.highScore = e.settings().getFloat("HighScoreZ", 0.0f);
    const game::EX_GameManager* manager = manager_.get();
    if (!manager) return;
    current_.outcome = outcomeOf(manager->state);
    if (const game::EX_CurrencyManager* currency = currency_.get())
        current_.runMoney = currency->InGameMoney;
    // Money spent in the shop before the run is not money the run lost.
    current_.creditedMoney =
        e.settings().getFloat("Currency", 0.0f) - moneyAtStart_ + spentOnUpgrades_;
    // Without a kart the position and experience keep their last observed values.
    if (const game::PlayerController* kart = manager->player.get()) {
        const engine::Vec3 p = kart->transform().position();
        current_.distance = p.z;
        // With the finish at z 100, a kart at 130 has gone 30 along the road, and one at 90 counts
        // as 0.
        const game::LevelEnd* end = manager->levelEnd.get();
        if (end && !crashed_)
            current_.finishDistance = std::max(0.0f, p.z - end->transform().position().z);
        // Distance from the middle line on either side: x of -2.4 after 1.9 makes it 2.4.
        current_.widestX = std::max(current_.widestX, std::abs(p.x));
        current_.kartXP = kart->CurrentKartXP;
        current_.kartIndex = kart->CurrentKartIndex();
        // Where a drag left the kart: what a player's finger did, seen from outside the game.
        if (manager->state == game::EX_GameManager::STATE::Play && firstFingerLifted(e.input()))
            engine::Trace::emit("lift", {{"x", p.x}});
    }
}

// May be called again after a finished run, as finish() can do, because running_ then stops it. A
// run with no frames returns before running_ is cleared and is not counted as completed.
void RunSummary::endRun() {
    // A run that has not played a frame yet (the reload after the last one) has nothing to say.
    if (!running_ || current_.frames == 0) return;
    running_ = false;
    ++completedRuns_;
    // The copy outlives the reset in beginRun, and the text views in the fields below point into
    // it.
    last_ = current_;
    const Run& r = last_;
    const std::initializer_list<engine::TraceField> fields{{"run", completedRuns_},
                                                           {"level", std::string_view(r.level)},
                                                           {"outcome", std::string_view(r.outcome)},
                                                           {"run_money", r.runMoney},
                                                           {"credited_money", r.creditedMoney},
                                                           {"distance", r.distance},
                                                           {"finish_distance", r.finishDistance},
                                                           {"walls_broken", r.wallsBroken},
                                                           {"widest_x", r.widestX},
                                                           {"high_score", r.highScore},
                                                           {"kart_xp", r.kartXP},
                                                           {"kart_index", r.kartIndex},
                                                           {"shots", r.shots},
                                                           {"frames", r.frames},
                                                           {"seed", seed_}};
    // Handed straight to the writer and not through engine::Trace, so the summary does not come
    // back into event().
    if (trace_) trace_->event("summary", fields);
    // When the trace already goes to the console stream, as it can with "--trace -", a second
    // writer would print the same line twice.
    if (console_ && !(trace_ && trace_->writesTo(console_))) {
        TraceWriter console;
        console.attach(console_);
        console.event("summary", fields);
    }
}

}  // namespace app

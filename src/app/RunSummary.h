#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/Ref.h"
#include "engine/services/Trace.h"

namespace game {
class EX_CurrencyManager;
class EX_GameManager;
}  // namespace game

namespace app {

class TraceWriter;

// Follows the runs of a session: counts what the trace reports and, when a run ends with the
// scene reload after its result (or the session stops), writes the run's summary line.
class RunSummary final : public engine::TraceSink {
public:
    struct Run {
        std::string level;
        std::string outcome = "none";
        float runMoney = 0;
        float creditedMoney = 0;
        float distance = 0;
        float finishDistance = 0;  // how far past the start of the finish road the kart got
        int wallsBroken = 0;
        float widestX = 0;  // the largest |x| the kart reached, to show it kept to the road
        float highScore = 0;
        float kartXP = 0;
        int kartIndex = 0;
        int shots = 0;
        std::uint64_t frames = 0;
    };

    void setTrace(TraceWriter* trace) { trace_ = trace; }
    void setSeed(std::uint64_t seed) { seed_ = seed; }
    // Where the summary lines go besides the trace: standard output unless told, null for
    // nowhere (a program that keeps standard output for its own report).
    void setConsole(std::FILE* console) { console_ = console; }

    void event(std::string_view name, std::initializer_list<engine::TraceField> fields) override;

    // Called after every frame: notices the run's result and the reload that ends the run.
    void afterFrame();
    // Writes the summary of the run under way, finished or not.
    void endRun();
    int completedRuns() const { return completedRuns_; }
    const Run& lastRun() const { return last_; }

private:
    void observeScene();
    void beginRun();

    TraceWriter* trace_ = nullptr;
    std::FILE* console_ = stdout;
    std::uint64_t seed_ = 0;
    std::uint64_t sceneLoads_ = 0;
    std::uint64_t runStartFrame_ = 0;
    float moneyAtStart_ = 0;
    float spentOnUpgrades_ = 0;
    bool running_ = false;
    bool crashed_ = false;
    int completedRuns_ = 0;
    Run current_;
    Run last_;
    // Found once per scene load: searching the scene every frame would cost more than the frame.
    engine::Ref<game::EX_GameManager> manager_;
    engine::Ref<game::EX_CurrencyManager> currency_;
};

}  // namespace app

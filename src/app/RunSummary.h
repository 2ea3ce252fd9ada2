#pragma once

#include <cstdint>
#include <string>

#include "engine/services/Trace.h"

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
        float highScore = 0;
        float kartXP = 0;
        int kartIndex = 0;
        int shots = 0;
        std::uint64_t frames = 0;
    };

    void setTrace(TraceWriter* trace) { trace_ = trace; }
    void setSeed(std::uint64_t seed) { seed_ = seed; }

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
    std::uint64_t seed_ = 0;
    std::uint64_t sceneLoads_ = 0;
    std::uint64_t runStartFrame_ = 0;
    float moneyAtStart_ = 0;
    bool resultSeen_ = false;
    bool running_ = false;
    int completedRuns_ = 0;
    Run current_;
    Run last_;
};

}  // namespace app

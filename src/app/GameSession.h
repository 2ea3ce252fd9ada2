#pragma once

#include <memory>
#include <string>

#include "app/AutoPlayer.h"
#include "app/Options.h"
#include "app/RunSummary.h"
#include "app/ScriptInput.h"
#include "app/TraceWriter.h"
#include "engine/core/Engine.h"
#include "engine/data/SceneLoader.h"

namespace app {

// Everything one launch of the game sets up, windowed or headless: the engine with its services,
// saved settings, resources, the optional trace and script, and the first scene.
class GameSession {
public:
    GameSession();
    ~GameSession();

    // False with `error` (one line) when a file given on the command line cannot be used.
    bool start(const Options& options, std::string& error);
    // One frame of the given real length, then the run bookkeeping.
    void frame(float realSeconds);
    // Ends the current run's bookkeeping (the summary of an unfinished run) and quits.
    void finish();

    engine::Engine& engine() { return *engine_; }
    RunSummary& summary() { return summary_; }
    AutoPlayer& autoPlayer() { return autoPlayer_; }
    std::uint64_t seed() const { return seed_; }
    bool traceFailed() const { return trace_.failed(); }

    static constexpr const char* kGameScene = "Game";

private:
    void openSettings(const Options& options);
    void applyPresets(const Options& options);

    std::uint64_t seed_ = 0;
    TraceWriter trace_;
    RunSummary summary_;
    ScriptInput script_;
    AutoPlayer autoPlayer_;
    engine::SceneLoader loader_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace app

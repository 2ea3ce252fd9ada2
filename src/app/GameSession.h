#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/Options.h"
#include "app/RunSummary.h"
#include "app/ScriptInput.h"
#include "app/TraceWriter.h"
#include "engine/Engine.h"
#include "engine/data/SceneLoader.h"
#include "engine/store/SaveLock.h"

namespace engine {
#ifdef __EMSCRIPTEN__
class WebAudio;
class WebHaptics;
using WindowAudio = WebAudio;
using WindowHaptics = WebHaptics;
#else
class SdlAudio;
class SdlHaptics;
using WindowAudio = SdlAudio;
using WindowHaptics = SdlHaptics;
#endif
}  // namespace engine

namespace app {

// Everything one launch of the game sets up, windowed or headless: the engine with its services,
// saved settings, resources, the optional trace and script, and the first scene.
class GameSession {
public:
    GameSession();
    ~GameSession();

    // False with `error` (one line) when a file given on the command line cannot be used.
    bool start(const Options& options, std::string& error);
    // Window mode plays sound and vibrates through SDL (in a browser, through the page), headless
    // runs record instead. Opens the window mode's devices; call it on the thread that runs the
    // window.
    void openDevices();
    // Null headless.
    engine::WindowAudio* windowAudio() { return windowAudio_; }
    // One frame of the given real length, then the run bookkeeping.
    void frame(float realSeconds);
    // Ends the current run's bookkeeping (the summary of an unfinished run) and quits.
    void finish();

    engine::Engine& engine() { return *engine_; }
    RunSummary& summary() { return summary_; }
    // What plays instead of a person: the autoplay driver or the input script, or null.
    engine::InputSource* driver() { return driver_; }
    std::uint64_t seed() const { return seed_; }
    bool traceFailed() const { return trace_.failed(); }
    // Resource files the game needed and could not use: the run is not the game as made.
    const std::vector<std::string>& unusableFiles() const { return loader_.unusableFiles(); }
    // Another copy of the game plays on the save: this one keeps its changes in memory.
    bool savingOff() const { return savingOff_; }

    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    static constexpr int kHeadlessWidth = 720;
    static constexpr int kHeadlessHeight = 1280;

private:
    static std::filesystem::path defaultSavePath();
    static std::unique_ptr<engine::SettingsBackend> settingsBackend(
        const std::filesystem::path& path);
    void openSettings(const std::filesystem::path& path);
    // The reports go to a file beside the saved settings.
    void openAnalytics(const std::filesystem::path& savePath);
    void chooseDevices(const Options& options);
    void applyPresets(const Options& options);
    // Opens the store unless another copy of the game has it; false with `error` when that
    // ends a headless launch.
    bool openSave(const std::filesystem::path& savePath, bool headless, std::string& error);
    // Puts the saving-off notice on the interface of a freshly loaded scene.
    void showSavingOffNotice();

    std::uint64_t seed_ = 0;
    TraceWriter trace_;
    RunSummary summary_;
    ScriptInput script_;
    engine::SceneLoader loader_;
    // Outlives the engine, so that the settings save what they still hold before it goes.
    std::unique_ptr<engine::SaveLock> saveLock_;
    bool savingOff_ = false;
    std::uint64_t noticeShownForScene_ = 0;
    std::unique_ptr<engine::Engine> engine_;
    // Goes before the engine: it listens to the world's movements.
    AutoPlayer autoPlayer_;
    engine::InputSource* driver_ = nullptr;
    // Owned by the engine; null headless.
    engine::WindowAudio* windowAudio_ = nullptr;
    engine::WindowHaptics* windowHaptics_ = nullptr;
};

}  // namespace app

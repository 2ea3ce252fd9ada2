/*
 * Builds one launch of the game, carries it frame by frame and closes it, with the same path for
 * window and headless play. The two differ in their devices, their screen size and what they do
 * when the save is already in use. Game events go through the global engine::Trace to the run
 * summary, which counts them and passes them on to the trace file; log lines reach that file as a
 * sink of their own. A successful start has to come before the other steps, and finish before
 * destruction, so that the last summary and the last saves still reach the trace.
 */
#include "app/GameSession.h"

#include <filesystem>
#include <random>

#include "app/AppIdentity.h"
#include "app/TracingHaptics.h"
#include "engine/data/EngineComponents.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/Label.h"
#include "engine/render/ui/UiRect.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "game/GameComponents.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebAudio.h"
#include "engine/platform/web/WebHaptics.h"
#include "engine/store/web/LocalStorageSettingsBackend.h"
#else
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/platform/sdl/SdlHaptics.h"
#include "engine/store/SqliteSettingsBackend.h"
#endif

namespace app {

GameSession::GameSession() = default;

// Both sinks are members of this object, so the global lists must let go of them before they are
// destroyed. Whatever the engine emits while it is torn down afterwards no longer reaches the
// summary. The log sink is removed even when no trace was asked for and it was never added.
GameSession::~GameSession() {
    engine::Trace::setSink(nullptr);
    engine::Log::removeSink(trace_);
}

// The order of the steps carries meaning, as noted at each. After false the session is only partly
// built and is fit for nothing but destruction.
bool GameSession::start(const Options& options, std::string& error) {
    // random_device gives an unsigned int, so a seed drawn here is normally a 32-bit number, while
    // --seed may use all 64 bits. It is logged below, which lets a run be repeated.
    seed_ = options.seed ? *options.seed : std::random_device{}();
    if (!options.tracePath.empty()) {
        if (!trace_.open(options.tracePath)) {
            error = "cannot write trace file '" + options.tracePath + "'";
            return false;
        }
        // Without a trace path the summary has nowhere to forward events and just counts them.
        summary_.setTrace(&trace_);
        engine::Log::addSink(trace_);
    }
    // Read before the engine and the save are opened, so a bad script ends the launch without
    // touching the saved settings.
    if (!options.inputPath.empty() && !script_.load(options.inputPath, error)) return false;
    summary_.setSeed(seed_);
    // Set before the presets and the first scene load, so that their events are already heard.
    engine::Trace::setSink(&summary_);

    engine::registerEngineComponents();
    game::registerGameComponents();
    engine_ = std::make_unique<engine::Engine>(seed_);
    const std::filesystem::path savePath =
        options.savePath.empty() ? defaultSavePath() : std::filesystem::path(options.savePath);
    // Needs the engine, which receives the settings and the analytics.
    if (!openSave(savePath, options.headless, error)) return false;
    chooseDevices(options);
    engine_->setAssetLoader(&loader_);
    engine_->setSceneBuilder(engine::makeSceneBuilder(loader_));
    if (!options.inputPath.empty()) {
        // The script names controls instead of holding pointers, so each press looks the button up
        // afresh and keeps working after a scene reload. A name that is not found costs a warning,
        // not the run.
        script_.setControlPresser([](const std::string& control) {
            if (engine::Button* button = engine::Button::findByName(control)) {
                button->press();
            } else {
                engine::Log::warning("Scripted press of '" + control +
                                     "': no active control by that name");
            }
        });
        driver_ = &script_;
    }
    // Autoplay would win over a script if both were set, but parseCommandLine refuses that pair.
    // With neither, driver_ stays null and the engine is handed null.
    if (options.autoplay) driver_ = &autoPlayer_;
    engine_->setInputSource(driver_);
    // A headless run has no screen: it plays on one of the interface's reference size, where a
    // scripted pixel is a reference pixel.
    if (options.headless) engine_->input().setScreenSize(kHeadlessWidth, kHeadlessHeight);
    // After openSave, so the values go to the opened store, and before loadScene, so the first
    // scene already reads them.
    applyPresets(options);
    engine_->loadScene(options.scene);
    // Known only once something was written; checked before the console shows anything.
    if (trace_.failed()) {
        error = "cannot write trace file '" + options.tracePath + "'";
        return false;
    }
    engine::Log::info("seed " + std::to_string(seed_));
    // loadScene reports nothing back here; a world without root objects is the sign that the scene
    // could not be built.
    if (engine_->world().roots().empty()) {
        error = "cannot build the scene '" + options.scene + "' from " +
                loader_.resources().pathOf("Scenes/" + options.scene);
        return false;
    }
    // Shows the summary the new scene before the first frame, so its baselines include the
    // presets: a preset Currency of 500 is starting money, not money earned.
    summary_.afterFrame();
    return true;
}

bool GameSession::openSave(const std::filesystem::path& savePath, bool headless,
                           std::string& error) {
    // Kept in a member so the lock lasts as long as the session. Only HeldElsewhere turns the save
    // away; any other state goes on to open it.
    saveLock_ = std::make_unique<engine::SaveLock>(savePath);
    if (saveLock_->state() != engine::SaveLock::State::HeldElsewhere) {
        openSettings(savePath);
        openAnalytics(savePath);
        return true;
    }
    // Two games writing one save lose each other's progress: the second leaves it alone.
    const std::string problem =
        "another copy of the game is playing on the save '" + savePath.string() + "'";
    if (headless) {
        error = problem;
        return false;
    }
    engine::Log::error(problem + "; this one plays with saving off");
    // Neither openSettings nor openAnalytics has run on this path, so the engine keeps the
    // settings it was made with and the other game's files are left alone.
    savingOff_ = true;
    return true;
}

// The notice is an object of the current world and is lost with its scene, which is why frame()
// calls this again after a load. A scene without a "Canvas" object gets no notice.
void GameSession::showSavingOffNotice() {
    engine::World& world = engine_->world();
    engine::GameObject* canvas = world.find("Canvas");
    if (!canvas) return;
    engine::GameObject& notice = world.createObject("SavingOffNotice", &canvas->transform());
    auto& rect = notice.addComponent<engine::UiRect>();
    rect.stretch = true;
    // Under the title and the progress bar, clear of the money and the switches.
    rect.anchor = {0.1f, 0.80f};
    rect.anchorMax = {0.9f, 0.87f};
    auto& label = notice.addComponent<engine::Label>();
    label.text = "Saving is off:\nanother copy of the game is playing";
    label.fontSize = 28.0f;
    label.color = {1.0f, 0.85f, 0.3f, 1.0f};
    label.outlineWidth = 3.0f;
    label.shrinkToFit = true;
}

// For "/a/b/save.db" the file is "/a/b/analytics.jsonl". A bare "save.db" has an empty parent
// path, which puts the file in the working directory.
void GameSession::openAnalytics(const std::filesystem::path& savePath) {
    engine_->setAnalytics(
        std::make_unique<engine::JsonLinesAnalytics>(savePath.parent_path() / kAnalyticsFile));
}

namespace {

// Installed as the write listener of the settings. It needs no session, since engine::Trace is
// global. A failed write is reported with its reason and never also as a "save" or "wipe"; a wipe
// concerns no single key, so its events name none.
void traceSettingChange(const engine::SettingChange& change, const engine::WriteOutcome& outcome) {
    const bool wipe = change.kind == engine::SettingChange::Kind::WipeAll;
    if (!outcome.stored) {
        if (wipe) {
            engine::Trace::emit("wipe_failed", {{"reason", std::string_view(outcome.reason)}});
        } else {
            engine::Trace::emit("save_failed", {{"key", std::string_view(change.key)},
                                                {"reason", std::string_view(outcome.reason)}});
        }
        return;
    }
    if (wipe) {
        engine::Trace::emit("wipe", {});
        return;
    }
    const std::string_view key = change.key;
    std::visit(
        [key](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            const char* type =
                std::is_same_v<V, int> ? "int" : (std::is_same_v<V, float> ? "float" : "string");
            // Decided at compile time for each type: text is passed as a view, while an int or
            // float goes in as itself and stays a number in the trace.
            if constexpr (std::is_same_v<V, std::string>) {
                engine::Trace::emit("save", {{"key", key},
                                             {"type", std::string_view(type)},
                                             {"value", std::string_view(v)}});
            } else {
                engine::Trace::emit("save",
                                    {{"key", key}, {"type", std::string_view(type)}, {"value", v}});
            }
        },
        change.value);
}

}  // namespace

#ifdef __EMSCRIPTEN__

// The page's files live in memory; only the settings outlive a visit, in browser storage.
std::filesystem::path GameSession::defaultSavePath() {
    // The storage backend does not use this path; it gives the save lock its name and the
    // analytics file its directory.
    return std::filesystem::path("/") / kAppName / "settings";
}

// Under node (headless runs, tests) there is no browser storage: nothing outlives the process.
std::unique_ptr<engine::SettingsBackend> GameSession::settingsBackend(
    const std::filesystem::path&) {
    if (!engine::LocalStorageSettingsBackend::available()) {
        engine::Log::info("No browser storage: saved settings last for this run only");
        return nullptr;
    }
    return std::make_unique<engine::LocalStorageSettingsBackend>(std::string(kAppName) + "/");
}

#else

std::filesystem::path GameSession::defaultSavePath() {
    return engine::SqliteSettingsBackend::defaultPath(kAppName);
}

std::unique_ptr<engine::SettingsBackend> GameSession::settingsBackend(
    const std::filesystem::path& path) {
    return std::make_unique<engine::SqliteSettingsBackend>(path);
}

#endif

// The listener is attached before the engine gets the settings, so the preset writes are traced
// too. The backend may be null in a browser build without storage.
void GameSession::openSettings(const std::filesystem::path& path) {
    auto settings = std::make_unique<engine::Settings>(settingsBackend(path));
    settings->setWriteListener(traceSettingChange);
    engine_->setSettings(std::move(settings));
}

// Both modes wrap their haptics in TracingHaptics, so vibrations pass through the same tracing
// layer whatever device lies below.
void GameSession::chooseDevices(const Options& options) {
    if (options.headless) {
        engine_->setHaptics(
            std::make_unique<TracingHaptics>(std::make_unique<engine::RecordingHaptics>()));
        engine_->setAudio(std::make_unique<engine::RecordingAudio>(false));
        return;
    }
    auto haptics = std::make_unique<engine::WindowHaptics>();
    // Taken before the move, because the wrapper hides the real device and openDevices has to
    // reach it. The engine owns the object, so this pointer must not be used after the engine is
    // gone.
    windowHaptics_ = haptics.get();
    engine_->setHaptics(std::make_unique<TracingHaptics>(std::move(haptics)));
    auto audio = std::make_unique<engine::WindowAudio>();
    windowAudio_ = audio.get();
    engine_->setAudio(std::move(audio));
}

// Both pointers are null in a headless run, and before start, so the call then does nothing.
void GameSession::openDevices() {
    if (windowAudio_) windowAudio_->open();
    if (windowHaptics_) windowHaptics_->open();
}

void GameSession::applyPresets(const Options& options) {
    engine::Settings& settings = engine_->settings();
    // The command line's values land together, like the writes of one purchase.
    const engine::Settings::Group presetGroup(settings);
    // The group above needs its name: an unnamed temporary would end on its own line, before the
    // first write. Presets are applied in command-line order, so the later of two for one key is
    // written last.
    for (const PresetSetting& preset : options.presets) {
        std::visit(
            [&](const auto& value) {
                using V = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<V, int>) {
                    settings.setInt(preset.key, value);
                } else if constexpr (std::is_same_v<V, float>) {
                    settings.setFloat(preset.key, value);
                } else {
                    settings.setString(preset.key, value);
                }
            },
            preset.value);
    }
}

// The summary looks last, so it sees what this frame did, including a scene load. The notice is
// added once for each load, told by the engine's load counter, and not on every frame.
void GameSession::frame(float realSeconds) {
    engine_->frame(realSeconds);
    if (savingOff_ && engine_->sceneLoads() != noticeShownForScene_) {
        noticeShownForScene_ = engine_->sceneLoads();
        showSavingOffNotice();
    }
    summary_.afterFrame();
}

// The run is closed first, so its summary stands in the trace ahead of whatever quitting and the
// last save emit.
void GameSession::finish() {
    summary_.endRun();
    engine_->quit();
    // While the trace still hears it.
    engine_->settings().saveBeforeClose();
}

}  // namespace app

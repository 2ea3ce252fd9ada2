#include "app/GameSession.h"

#include <filesystem>
#include <random>

#include "app/TracingHaptics.h"
#include "engine/data/EngineComponents.h"
#include "engine/render/ui/Button.h"
#include "engine/store/SqliteSettingsBackend.h"
#include "game/GameComponents.h"

namespace app {

GameSession::GameSession() = default;

GameSession::~GameSession() {
    engine::Trace::setSink(nullptr);
    engine::Log::removeSink(trace_);
}

bool GameSession::start(const Options& options, std::string& error) {
    seed_ = options.seed ? *options.seed : std::random_device{}();
    if (!options.tracePath.empty()) {
        if (!trace_.open(options.tracePath)) {
            error = "cannot write trace file '" + options.tracePath + "'";
            return false;
        }
        summary_.setTrace(&trace_);
        engine::Log::addSink(trace_);
    }
    if (!options.inputPath.empty() && !script_.load(options.inputPath, error)) return false;
    summary_.setSeed(seed_);
    engine::Trace::setSink(&summary_);

    engine::registerEngineComponents();
    game::registerGameComponents();
    engine_ = std::make_unique<engine::Engine>(seed_);
    openSettings(options);
    engine_->setHaptics(
        std::make_unique<TracingHaptics>(std::make_unique<engine::RecordingHaptics>()));
    engine_->setAssetLoader(&loader_);
    engine_->setSceneBuilder(engine::makeSceneBuilder(loader_));
    if (!options.inputPath.empty()) {
        script_.setControlPresser([](const std::string& control) {
            if (engine::Button* button = engine::Button::findByName(control)) {
                button->press();
            } else {
                engine::Log::warning("Scripted press of '" + control +
                                     "': no active control by that name");
            }
        });
        engine_->setInputSource(&script_);
    }
    if (options.autoplay) engine_->setInputSource(&autoPlayer_);
    applyPresets(options);
    engine_->loadScene(kGameScene);
    // Known only once something was written; checked before the console shows anything.
    if (trace_.failed()) {
        error = "cannot write trace file '" + options.tracePath + "'";
        return false;
    }
    engine::Log::info("seed " + std::to_string(seed_));
    if (engine_->world().roots().empty()) {
        error = "cannot build the game scene from " +
                loader_.resources().pathOf(std::string("Scenes/") + kGameScene);
        return false;
    }
    summary_.afterFrame();
    return true;
}

void GameSession::openSettings(const Options& options) {
    const std::filesystem::path path = options.savePath.empty()
                                           ? engine::SqliteSettingsBackend::defaultPath()
                                           : std::filesystem::path(options.savePath);
    auto settings =
        std::make_unique<engine::Settings>(std::make_unique<engine::SqliteSettingsBackend>(path));
    settings->setWriteListener([](const std::string& key, const engine::SettingValue& value,
                                  const engine::WriteOutcome& outcome) {
        if (!outcome.stored) {
            engine::Trace::emit("save_failed", {{"key", std::string_view(key)},
                                                {"reason", std::string_view(outcome.reason)}});
            return;
        }
        std::visit(
            [&key](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                const char* type = std::is_same_v<V, int>
                                       ? "int"
                                       : (std::is_same_v<V, float> ? "float" : "string");
                if constexpr (std::is_same_v<V, std::string>) {
                    engine::Trace::emit("save", {{"key", std::string_view(key)},
                                                 {"type", std::string_view(type)},
                                                 {"value", std::string_view(v)}});
                } else {
                    engine::Trace::emit("save", {{"key", std::string_view(key)},
                                                 {"type", std::string_view(type)},
                                                 {"value", v}});
                }
            },
            value);
    });
    engine_->setSettings(std::move(settings));
}

void GameSession::applyPresets(const Options& options) {
    engine::Settings& settings = engine_->settings();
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

void GameSession::frame(float realSeconds) {
    engine_->frame(realSeconds);
    summary_.afterFrame();
}

void GameSession::finish() {
    summary_.endRun();
    engine_->quit();
}

}  // namespace app

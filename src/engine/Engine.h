#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetLoader.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SharedInstance.h"
#include "engine/core/Time.h"
#include "engine/core/TypeTable.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputSource.h"
#include "engine/services/Analytics.h"
#include "engine/store/Settings.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

// The engine aggregate: it owns the world, time, physics, tweens, input and platform services, and
// runs them in order each frame. One exists at a time; Engine::current() reaches it, and code that
// uses only a part of it reaches that through engine/core/EngineContext.h.
class Engine {
public:
    explicit Engine(std::uint64_t seed = 0);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    World& world() { return *world_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    PhysicsWorld& physics() { return *physics_; }
    TweenEngine& tweens() { return tweens_; }
    Settings& settings() { return *settings_; }
    Haptics& haptics() { return *haptics_; }
    Audio& audio() { return *audio_; }
    AnalyticsSink& analytics() { return *analytics_; }
    // Null until the application attaches the resource loader.
    AssetLoader* assets() { return assets_; }
    // Per-type state that lives and dies with this engine: the shared manager of each type, and
    // the roster of attached components of each type that keeps one.
    TypeTable<SharedInstance>& sharedInstances() { return sharedInstances_; }
    TypeTable<ComponentList>& rosters() { return rosters_; }

    // Services default to in-memory and recording versions; the application swaps in real ones.
    void setSettings(std::unique_ptr<Settings> settings) { settings_ = std::move(settings); }
    void setHaptics(std::unique_ptr<Haptics> haptics) { haptics_ = std::move(haptics); }
    void setAudio(std::unique_ptr<Audio> audio) { audio_ = std::move(audio); }
    void setAnalytics(std::unique_ptr<AnalyticsSink> analytics) {
        analytics_ = std::move(analytics);
    }
    void setInputSource(InputSource* source) { inputSource_ = source; }
    void setAssetLoader(AssetLoader* loader) { assets_ = loader; }
    void setSceneBuilder(SceneBuilder builder) { sceneBuilder_ = std::move(builder); }

    // One frame: input, starts, physics steps, updates, tweens, late updates, destroys and a
    // requested scene load. Rendering is the caller's.
    void frame(float realSeconds);

    // Unloads the current scene and builds the named one now (start-up and tests).
    void loadScene(const std::string& name);
    // Reloads at the end of the current frame.
    void requestSceneLoad(const std::string& name);
    void requestSceneReload() { requestSceneLoad(sceneName_); }
    const std::string& sceneName() const { return sceneName_; }
    // Incremented by every scene load.
    std::uint64_t sceneLoads() const { return sceneLoads_; }

    // Runs the quit step of every live behaviour.
    void quit();

private:
    // Declared first: everything below may hold handles or objects, which it must outlive.
    Registry registry_;
    TypeTable<SharedInstance> sharedInstances_;
    TypeTable<ComponentList> rosters_;
    Time time_;
    Random random_;
    Input input_;
    TweenEngine tweens_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<AnalyticsSink> analytics_;
    std::unique_ptr<World> world_;
    std::unique_ptr<PhysicsWorld> physics_;
    InputSource* inputSource_ = nullptr;
    AssetLoader* assets_ = nullptr;
    SceneBuilder sceneBuilder_;
    std::string sceneName_;
    std::string pendingScene_;
    bool sceneLoadPending_ = false;
    std::uint64_t sceneLoads_ = 0;
};

}  // namespace engine

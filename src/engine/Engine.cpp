/*
 * Builds the parts of the engine, publishes them through one global pointer, and drives them frame
 * by frame. The context functions all go through Engine::current(), so they need a living engine,
 * except exists(), which may be asked at any time. Within a frame, scene requests are only noted;
 * the load itself waits until the updates and destroys are done.
 */
#include "engine/Engine.h"

#include <cassert>

#include "engine/services/Log.h"

namespace engine {

namespace {
Engine* currentEngine = nullptr;
}

Engine::Engine(std::uint64_t seed)
    : random_(seed),
      tweens_(random_),
      settings_(std::make_unique<Settings>()),
      haptics_(std::make_unique<RecordingHaptics>()),
      audio_(std::make_unique<RecordingAudio>()),
      analytics_(std::make_unique<RecordingAnalytics>()) {
    assert(!currentEngine && "only one engine at a time");
    currentEngine = this;
    Registry::activate(&registry_);
    world_ = std::make_unique<World>();
    physics_ = std::make_unique<PhysicsWorld>(*world_);
    // Both objects must exist by now: physics is built from the world, then registered with it to
    // hear of moves.
    world_->addMoveListener(*physics_);
}

Engine::~Engine() {
    // Tweens end while the world still exists. Physics is freed after the world, which has it
    // registered as a listener, and the global pointer is cleared last, so Engine::current() still
    // answers during the teardown.
    tweens_.killAll();
    world_.reset();
    physics_.reset();
    Registry::activate(nullptr);
    currentEngine = nullptr;
}

Engine& Engine::current() {
    assert(currentEngine && "no engine");
    return *currentEngine;
}

bool Engine::exists() {
    return currentEngine != nullptr;
}

namespace context {

bool exists() {
    return Engine::exists();
}
World& world() {
    return Engine::current().world();
}
Time& time() {
    return Engine::current().time();
}
Random& random() {
    return Engine::current().random();
}
Input& input() {
    return Engine::current().input();
}
PhysicsWorld& physics() {
    return Engine::current().physics();
}
TweenEngine& tweens() {
    return Engine::current().tweens();
}
Settings& settings() {
    return Engine::current().settings();
}
Haptics& haptics() {
    return Engine::current().haptics();
}
Audio& audio() {
    return Engine::current().audio();
}
AnalyticsSink& analytics() {
    return Engine::current().analytics();
}
AssetLoader* assets() {
    return Engine::current().assets();
}
TypeTable<SharedInstance>& sharedInstances() {
    return Engine::current().sharedInstances();
}
TypeTable<ComponentList>& rosters() {
    return Engine::current().rosters();
}
const std::string& sceneName() {
    return Engine::current().sceneName();
}
void requestSceneLoad(const std::string& name) {
    Engine::current().requestSceneLoad(name);
}
void requestSceneReload() {
    Engine::current().requestSceneReload();
}

}  // namespace context

void Engine::frame(float realSeconds) {
    time_.beginFrame(realSeconds);
    settings_->beginFrame();
    input_.beginFrame();
    haptics_->update(realSeconds);
    if (inputSource_) inputSource_->poll(input_, time_.frameCount());

    world_->runStarts();

    // May be zero or several, so a frame can pass without any physics. Within a step, fixed
    // updates run before physics, which then works with what they have just set.
    const int steps = time_.takeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        time_.setInFixedStep(true);
        world_->runFixedUpdates();
        physics_->step(time_.fixedDeltaTime());
        time_.setInFixedStep(false);
    }

    world_->runUpdates();
    // Between the two passes, so late updates see the values tweened this frame.
    tweens_.step(time_.deltaTime());
    world_->runLateUpdates();

    world_->flushDestroys();
    if (sceneLoadPending_) {
        // Cleared before the load, so a request made while the new scene is being built stays
        // pending and is served at the end of the next frame.
        sceneLoadPending_ = false;
        loadScene(pendingScene_);
    }
}

void Engine::loadScene(const std::string& name) {
    // What the last scene left unsaved goes first.
    settings_->retryUnsaved();
    world_->unloadScene();
    sceneName_ = name;
    ++sceneLoads_;
    // By now the old scene is unloaded and the name and count have moved on, so without a builder
    // the world is left with no new scene.
    if (!sceneBuilder_) {
        Log::error("No scene builder: cannot load scene '" + name + "'");
        return;
    }
    // Stays open until this function returns, so it spans the whole builder call.
    World::BuildScope scope(*world_);
    sceneBuilder_(*world_, name);
}

void Engine::requestSceneLoad(const std::string& name) {
    // A later request in the same frame replaces this one; only the last name is loaded.
    pendingScene_ = name;
    sceneLoadPending_ = true;
}

void Engine::quit() {
    world_->quit();
}

}  // namespace engine

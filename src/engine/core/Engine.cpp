/*
 * Owns the engine's parts, publishes the running instance and drives each frame. A frame begins
 * with time and input, then runs starts, fixed steps, updates, tweens and late updates; destroys
 * and a requested scene load come last. Construction and teardown follow a strict order, because
 * scene objects need an active registry for their whole life.
 */
#include "engine/core/Engine.h"

#include <cassert>

#include "engine/services/Log.h"

namespace engine {

namespace {
Engine* currentEngine = nullptr;
}

Engine::Engine(std::uint64_t seed)
    : random_(seed),
      settings_(std::make_unique<Settings>()),
      haptics_(std::make_unique<RecordingHaptics>()),
      audio_(std::make_unique<RecordingAudio>()),
      analytics_(std::make_unique<RecordingAnalytics>()) {
    assert(!currentEngine && "only one engine at a time");
    currentEngine = this;
    // Must precede the world: every EngineObject registers itself as it is constructed.
    Registry::activate(&registry_);
    world_ = std::make_unique<World>();
    physics_ = std::make_unique<PhysicsWorld>(*world_);
    world_->setMoveListener(physics_.get());
}

Engine::~Engine() {
    tweens_.killAll();
    // The world goes while physics, its move listener, still exists, and the registry stays active
    // until both are gone because object destructors release their slots there.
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

void Engine::frame(float realSeconds) {
    time_.beginFrame(realSeconds);
    settings_->beginFrame();
    input_.beginFrame();
    haptics_->update(realSeconds);
    if (inputSource_) inputSource_->poll(input_, time_.frameCount());

    world_->runStarts();

    // May be zero, in which case this frame runs no fixed update or physics step.
    const int steps = time_.takeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        time_.setInFixedStep(true);
        world_->runFixedUpdates();
        physics_->step(time_.fixedDeltaTime());
        time_.setInFixedStep(false);
    }

    world_->runUpdates();
    tweens_.step(time_.deltaTime());
    world_->runLateUpdates();

    world_->flushDestroys();
    if (sceneLoadPending_) {
        // Cleared before loading, so a request made while the scene is being built survives to the
        // next frame.
        sceneLoadPending_ = false;
        loadScene(pendingScene_);
    }
}

void Engine::loadScene(const std::string& name) {
    // What the last scene left unsaved goes first.
    settings_->retryUnsaved();
    world_->unloadScene();
    // The name and load count change even when there is no builder; the old scene is already
    // unloaded by then.
    sceneName_ = name;
    ++sceneLoads_;
    if (!sceneBuilder_) {
        Log::error("No scene builder: cannot load scene '" + name + "'");
        return;
    }
    World::BuildScope scope(*world_);
    sceneBuilder_(*world_, name);
}

void Engine::requestSceneLoad(const std::string& name) {
    // A later request in the same frame replaces an earlier one.
    pendingScene_ = name;
    sceneLoadPending_ = true;
}

void Engine::quit() {
    world_->quit();
}

}  // namespace engine

#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/Engine.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"

namespace testing_support {

// An engine for a test of authored content: the console kept quiet while `log` records every
// line, the engine's and the game's component types registered, and `loader` reading the shipped
// resources as the engine's asset loader and scene builder. `Base` is the gtest fixture it
// extends (a parameterised one too).
template <class Base = ::testing::Test>
class EngineFixture : public Base {
protected:
    explicit EngineFixture(std::uint64_t seed) : engine(seed) {
        engine::Log::setConsoleEnabled(false);
        engine::registerEngineComponents();
        game::registerGameComponents();
        engine.setAssetLoader(&loader);
        engine.setSceneBuilder(engine::makeSceneBuilder(loader));
    }
    ~EngineFixture() override { engine::Log::setConsoleEnabled(true); }

    engine::LogRecorder log;
    engine::SceneLoader loader;
    engine::Engine engine;
};

}  // namespace testing_support

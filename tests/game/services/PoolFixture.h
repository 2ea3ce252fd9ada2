#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/EngineComponents.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "game/services/ObjectPool.h"

namespace testing_support {

// An engine whose scene holds only an object pool serving the templates a test adds before
// loading it.
class PoolFixture : public ::testing::Test {
protected:
    PoolFixture() {
        engine::Log::setConsoleEnabled(false);
        engine::registerEngineComponents();
        game::registerGameComponents();
        engine.setSceneBuilder([this](engine::World& world, const std::string&) {
            world.createObject("Pool").addComponent<game::ObjectPool>().objectsToPool = entries;
        });
    }
    ~PoolFixture() override { engine::Log::setConsoleEnabled(true); }

    engine::World& world() { return engine.world(); }
    engine::GameObject& makeTemplate(const std::string& name) { return world().createAsset(name); }
    void list(engine::GameObject& prefab, int poolSize) {
        entries.push_back({engine::Ref(&prefab), poolSize});
    }
    // Builds the scene (the pool prewarms in its creation step) and runs its first frame.
    void loadScene() {
        engine.loadScene("Game");
        frames(1);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.frame(1.0f / 60.0f);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    game::ObjectPool& pool() { return *game::ObjectPool::Instance(); }
    engine::GameObject& poolRoot() { return *pool().poolParent; }
    // The template's idle list, front first (empty when it has none).
    std::vector<engine::GameObject*> idle(engine::GameObject& prefab) {
        std::vector<engine::GameObject*> out;
        if (auto* list = pool().GetObjectPool(prefab)) {
            for (const auto& copy : *list) out.push_back(copy.get());
        }
        return out;
    }
    bool errorLogged() const {
        for (const auto& line : log.lines) {
            if (line.level == engine::LogLevel::Error) return true;
        }
        return false;
    }

    engine::Engine engine{99};
    engine::LogRecorder log;
    std::vector<game::ObjectPool::PooledObject> entries;
};

}  // namespace testing_support

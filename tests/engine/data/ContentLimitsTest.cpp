/*
 * Writes JSON scenes, templates and levels into a temporary directory, loads them into a live
 * engine and checks that content past a limit is cut back or refused with an error that says where
 * it was found. The fixture points the loader at that directory and hands the engine the loader
 * and a scene builder made from it, so a test has only to write its files before it loads. The
 * recorder keeps what is logged for the whole test, which is why a test that loads several scenes
 * clears its lines in between.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Log.h"
#include "engine/store/TempDirectory.h"
#include "game/GameComponents.h"
#include "game/core/EX_LevelManager.h"
#include "game/services/ObjectPool.h"

namespace {

using engine::LogLevel;
namespace fs = std::filesystem;

// Content written for the test into a resource directory of its own.
class ContentLimitsTest : public ::testing::Test {
protected:
    // The console switch is static and outlasts the test, so TearDown has to turn it on again. The
    // recorder receives the errors while it is off.
    void SetUp() override {
        engine::Log::setConsoleEnabled(false);
        engine::registerEngineComponents();
        game::registerGameComponents();
        loader.resources().setRoot(dir.path().string());
        engine.setAssetLoader(&loader);
        engine.setSceneBuilder(engine::makeSceneBuilder(loader));
    }
    void TearDown() override { engine::Log::setConsoleEnabled(true); }

    // Takes a resource name without extension, such as "Scenes/Deep". The folder is made first
    // because an ofstream does not create one, and the temporary stream closes at the end of its
    // statement, so the file is complete before a load reads it.
    void write(const std::string& resource, const std::string& text) {
        const fs::path file = dir.path() / (resource + ".json");
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::string pathOf(const std::string& resource) { return loader.resources().pathOf(resource); }
    // Counts matches instead of stopping at the first, so a test can tell one report from the same
    // report repeated.
    std::size_t errorsSaying(const std::string& text) const {
        std::size_t n = 0;
        for (const auto& line : log.lines) {
            if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) ++n;
        }
        return n;
    }

    // Members are destroyed in reverse order: the engine, which was given a pointer to the loader,
    // goes before the loader, and the directory goes last.
    enginetest::TempDirectory dir;
    engine::LogRecorder log;
    engine::SceneLoader loader;
    engine::Engine engine{5};
};

TEST_F(ContentLimitsTest, ObjectsNestedTensOfThousandsDeepStopAtTheLimitWithOneError) {
    constexpr int kDepth = 50000;
    std::string scene = "{\"objects\": [";
    // Each step leaves an object and its "children" array open; the second loop closes both,
    // innermost first. The text is built without recursion, so only the loading is put to the test
    // by the depth.
    for (int i = 0; i < kDepth; ++i) scene += "{\"name\": \"n\", \"children\": [";
    for (int i = 0; i < kDepth; ++i) scene += "]}";
    scene += "]}";
    write("Scenes/Deep", scene);

    ASSERT_TRUE(loader.loadScene(engine.world(), "Deep"));
    ASSERT_EQ(engine.world().roots().size(), 1u);
    // Each object has at most one child, so following the first child measures the whole tree. The
    // root counts as 1, so 100 means the root and 99 objects below it.
    int depth = 0;
    for (engine::Transform* t = &engine.world().roots()[0]->transform(); t;
         t = t->childCount() ? t->child(0) : nullptr) {
        ++depth;
    }
    EXPECT_EQ(depth, 100);
    ASSERT_EQ(log.lines.size(), 1u);
    // The quote after the path is left out of the match because only the start of the long object
    // path is checked.
    EXPECT_NE(log.lines[0].text.find(pathOf("Scenes/Deep") + ": object 'n/n/n"), std::string::npos)
        << log.lines[0].text;
    EXPECT_NE(log.lines[0].text.find("nested more than 100 deep"), std::string::npos);
}

TEST_F(ContentLimitsTest, CountsPastTheirLimitAreRefusedNamingFileObjectAndField) {
    struct Case {
        const char* component;
        const char* field;
        long long value;
    };
    // 2147483647 is the largest signed 32-bit value, so it has to be turned down for its size and
    // not for failing to fit such a number.
    const Case cases[] = {
        {"ParticleSystem", "maxParticles", 2147483647},
        {"ParticleSystem", "maxParticles", 100000000},
        {"ParticleSystem", "burst", 2147483647},
        {"ObjectPool", "objectsToPool[0].poolSize", 5000000},
    };
    write("Templates/Spark", "{\"name\": \"Spark\"}");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.component) + "." + c.field);
        log.lines.clear();
        const std::string value = std::to_string(c.value);
        // The pool's count sits inside a list entry and the particle counts directly on the
        // component, so the two need different JSON.
        const std::string component =
            std::string(c.component) == "ObjectPool"
                ? "{\"type\": \"ObjectPool\", \"objectsToPool\": [{\"prefab\": \"@Spark\", "
                  "\"poolSize\": " +
                      value + "}]}"
                : "{\"type\": \"ParticleSystem\", \"" + std::string(c.field) + "\": " + value +
                      ", \"speed\": 7}";
        write("Scenes/Counts",
              "{\"objects\": [{\"name\": \"Holder\", \"components\": [" + component + "]}]}");
        engine.loadScene("Counts");
        engine.frame(1.0f / 60.0f);

        EXPECT_EQ(errorsSaying(pathOf("Scenes/Counts") + ": object 'Holder': field '" +
                               std::string(c.component) + "." + c.field + "': " + value +
                               " is more than the most allowed"),
                  1u);
        engine::GameObject* holder =
            engine.world().roots().empty() ? nullptr : engine.world().roots()[0];
        ASSERT_NE(holder, nullptr);
        // The holder carries just one of the two components, so a null here means this is the pool
        // case.
        if (auto* particles = holder->getComponent<engine::ParticleSystem>()) {
            EXPECT_LE(particles->maxParticles, engine::ParticleSystem::kMostParticles);
            EXPECT_LE(particles->burst, engine::ParticleSystem::kMostParticles);
            EXPECT_EQ(particles->speed, 7.0f) << "the other fields still load";
        } else {
            auto* pool = holder->getComponent<game::ObjectPool>();
            ASSERT_NE(pool, nullptr);
            ASSERT_EQ(pool->objectsToPool.size(), 1u);
            EXPECT_LE(pool->objectsToPool[0].poolSize,
                      game::ObjectPool::PooledObject::kLargestPool);
        }
    }
}

// The scene's manager builds Level_1, whose layout carries another manager. Had that one built the
// level too, a second root named "Layout(Clone)" would be counted below.
TEST_F(ContentLimitsTest, ALevelCarryingALevelManagerIsBuiltOnceWithOneError) {
    write("Scenes/Game",
          "{\"objects\": [{\"name\": \"Managers\", \"components\": [{\"type\": "
          "\"EX_LevelManager\"}]}]}");
    write("Levels/Level_1",
          "{\"LevelPrefab\": {\"name\": \"Layout\", \"components\": [{\"type\": "
          "\"EX_LevelManager\"}]}}");
    engine.loadScene("Game");

    int layouts = 0;
    for (const auto& root : engine.world().roots()) layouts += root->name().starts_with("Layout");
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(errorsSaying("Levels/Level_1: object 'Layout(Clone)' carries a level manager"), 1u);
    EXPECT_EQ(game::EX_LevelManager::Instance()->BuiltLevelName(), "1");
}

}  // namespace

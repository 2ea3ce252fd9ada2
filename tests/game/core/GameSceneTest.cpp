#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/Label.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "game/core/EX_GameManager.h"
#include "game/player/PlayerController.h"
#include "game/services/ObjectPool.h"
#include "game/services/ParticleManager.h"

namespace {

using engine::GameObject;
using engine::Ref;

// The object references a component authors at its top level, by field name.
class TopLevelObjectRefs final : public engine::FieldVisitor {
public:
    std::map<std::string, Ref<GameObject>> refs;

protected:
    void visitBool(const char*, bool&) override {}
    void visitInt(const char*, int&) override {}
    void visitFloat(const char*, float&) override {}
    void visitString(const char*, std::string&) override {}
    void visitVec2(const char*, engine::Vec2&) override {}
    void visitVec3(const char*, engine::Vec3&) override {}
    void visitVec4(const char*, engine::Vec4&) override {}
    void visitEnum(const char*, int&, std::span<const char* const>) override {}
    void visitObjectRef(const char* name, Ref<GameObject>& v) override { refs[name] = v; }
    void visitComponentRef(const char*, Ref<engine::Component>&, ComponentFilter) override {}
    bool beginList(const char*, std::size_t&) override { return false; }
    void beginElement(std::size_t) override {}
    void endElement() override {}
    void endList() override {}
    bool beginRecord(const char*) override { return false; }
    void endRecord() override {}
};

// The shipped game scene, loaded from the resources as the game loads it.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setConsoleEnabled(false);
        engine::registerEngineComponents();
        game::registerGameComponents();
        engine.setAssetLoader(&loader);
        engine.setSceneBuilder(engine::makeSceneBuilder(loader));
        engine.loadScene("Game");
        engine.frame(1.0f / 60.0f);
    }
    void TearDown() override { engine::Log::setConsoleEnabled(true); }

    bool pooled(const GameObject& prefab) const {
        for (const auto& entry : game::ObjectPool::Instance()->objectsToPool) {
            if (entry.prefab.get() == &prefab) return true;
        }
        return false;
    }

    engine::LogRecorder log;
    engine::SceneLoader loader;
    engine::Engine engine{3};
};

TEST_F(GameSceneTest, LoadsAndStartsWithoutAWarning) {
    ASSERT_FALSE(engine.world().roots().empty());
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
    }
}

// Everything the game hands out on hits and shots must come from the pool, or the pool refuses it
// (and play would otherwise make objects every frame).
TEST_F(GameSceneTest, ThePoolServesTheBulletTheStarsAndEveryEffect) {
    TopLevelObjectRefs effects;
    game::ParticleManager::Instance()->reflect(effects);
    ASSERT_EQ(effects.refs.size(), 13u);
    for (const auto& [name, effect] : effects.refs) {
        ASSERT_TRUE(effect) << name;
        EXPECT_TRUE(pooled(*effect)) << name;
    }

    game::EX_GameManager* manager = game::EX_GameManager::Instance();
    ASSERT_TRUE(manager->StarPrefab);
    EXPECT_TRUE(pooled(*manager->StarPrefab));
    ASSERT_TRUE(manager->player);
    TopLevelObjectRefs kart;
    manager->player->reflect(kart);
    ASSERT_TRUE(kart.refs["BulletPrefab"]);
    EXPECT_TRUE(pooled(*kart.refs["BulletPrefab"]));
}

TEST_F(GameSceneTest, TheRunProgressBarIsWired) {
    const game::EX_GameManager* manager = game::EX_GameManager::Instance();
    EXPECT_TRUE(manager->Kart_Bar);
    EXPECT_TRUE(manager->Kart_Slider);
    EXPECT_TRUE(manager->Kart_CurrentImage);
    EXPECT_TRUE(manager->Kart_NextImage);
    EXPECT_TRUE(manager->Kart_CurrentReq);
    EXPECT_TRUE(manager->Kart_NextReq);
    EXPECT_EQ(manager->Kart_Sprites.size(), 15u);
}

}  // namespace

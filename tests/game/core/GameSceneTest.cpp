#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/Engine.h"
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
#include "support/SkippingFieldVisitor.h"

namespace {

using engine::GameObject;
using engine::Ref;

// The object references a component authors at its top level, by field name.
class TopLevelObjectRefs final : public testing_support::SkippingFieldVisitor {
public:
    std::map<std::string, Ref<GameObject>> refs;

protected:
    void visitObjectRef(const char* name, Ref<GameObject>& v) override { refs[name] = v; }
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

// Two seconds of a run: the kart drives and fires (its bullets come from the pool, or the pool
// reports a refusal), and nothing complains.
TEST_F(GameSceneTest, LoadsStartsAndDrivesWithoutAWarning) {
    ASSERT_FALSE(engine.world().roots().empty());
    game::EX_GameManager::Instance()->StartGame();
    for (int i = 0; i < 120; ++i) engine.frame(1.0f / 60.0f);
    EXPECT_GT(game::EX_GameManager::Instance()->player->transform().position().z, 5.0f);
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
    }
}

// Everything the game hands out on hits must come from the pool, or the pool refuses it (and play
// would otherwise make objects every frame).
TEST_F(GameSceneTest, ThePoolServesTheStarsAndEveryEffect) {
    TopLevelObjectRefs effects;
    game::ParticleManager::Instance()->reflect(effects);
    ASSERT_EQ(effects.refs.size(), 14u);
    for (const auto& [name, effect] : effects.refs) {
        ASSERT_TRUE(effect) << name;
        EXPECT_TRUE(pooled(*effect)) << name;
    }

    game::EX_GameManager* manager = game::EX_GameManager::Instance();
    for (const auto* star : {&manager->StarPrefab, &manager->StarHolderPrefab}) {
        ASSERT_TRUE(*star);
        EXPECT_TRUE(pooled(**star)) << (*star)->name();
    }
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

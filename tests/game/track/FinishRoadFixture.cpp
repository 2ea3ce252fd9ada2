/*
 * Sets up a finish road scene and gives tests its road pieces and walls. The constructor only
 * registers the scene builder; the managers and the level end come into being when a scene is
 * loaded, and levelEnd_ is filled in then, so pieces() may be called only after a load.
 */
#include "game/track/FinishRoadFixture.h"

#include "game/core/EX_GameManager.h"
#include "game/core/EX_TimeManager.h"
#include "game/economy/DPManager.h"

namespace testing_support {

FinishRoadFixture::FinishRoadFixture() : EngineFixture(2024) {
    engine.setAssetLoader(&assets);
    assets.available["Levels/Level_1"] = true;
    engine.setSceneBuilder([this](engine::World& world, const std::string&) {
        world.createObject("TimeManager").addComponent<game::EX_TimeManager>();
        world.createObject("DesignParameters").addComponent<game::DPManager>();
        world.createObject("GameManager").addComponent<game::EX_GameManager>();
        const engine::Ref<engine::GameObject> prefab(loader.loadTemplate(world, "LevelEnd"));
        // On failure this leaves the builder, not the test, and levelEnd_ is not set by that load.
        ASSERT_TRUE(prefab);
        engine::GameObject& end = world.instantiate(*prefab);
        end.transform().setPosition({0, 0, kLevelEndZ});
        levelEnd_ = engine::Ref(end.getComponent<game::LevelEnd>());
    });
}

void FinishRoadFixture::frames(int count) {
    for (int i = 0; i < count; ++i) engine.frame(1.0f / 60.0f);
}

std::vector<engine::GameObject*> FinishRoadFixture::pieces() const {
    std::vector<engine::GameObject*> placed;
    for (engine::Transform* child : levelEnd_->transform().children()) {
        // A prefix test, since a search from position 0 can match only there: FinRoad2 passes,
        // OldFinRoad doesn't.
        if (child->gameObject().name().rfind("FinRoad", 0) == 0)
            placed.push_back(&child->gameObject());
    }
    return placed;
}

std::vector<game::FinWall*> FinishRoadFixture::wallsOf(const engine::GameObject& piece) {
    std::vector<game::FinWall*> walls;
    piece.getComponentsInChildren(walls);
    return walls;
}

}  // namespace testing_support

/*
 * Checks the row of stage markers that StageUIManager builds from a prefab, and how the row
 * changes as stages pass. Tests call row() with a stage count, which loads the game, makes the
 * prefab and container and runs a frame, then compare the markers' sprites through sprites(). The
 * last test drives the row through the game manager instead of calling the row itself.
 */
#include <gtest/gtest.h>

#include "engine/render/ui/Image.h"
#include "engine/render/ui/Label.h"
#include "engine/render/ui/UiComponents.h"
#include "game/core/EX_GameManager.h"
#include "game/ui/StageUIManager.h"
#include "support/GameFixture.h"

namespace {

using game::StageUIManager;

// A stage row on a container at anchored x 100, its indicator an image with a numbered label.
class StageUIManagerTest : public testing_support::GameFixture {
protected:
    StageUIManagerTest() { engine::registerUiComponents(); }  // copies look component types up

    StageUIManager& row(int stages) {
        loadGame();
        // The count has to be set before the frame below, because the row is built in that frame's
        // start step.
        game::EX_GameManager::Instance()->stageCount = stages;
        engine::World& world = engine.world();
        engine::GameObject& prefab = world.createAsset("StageIndicator");
        prefab.addComponent<engine::Image>();
        // The y of -4 has to survive on the copies, while their x comes from their place in the
        // row.
        prefab.transform().setLocalPosition({0, -4, 0});
        world.createAsset("Number", &prefab.transform()).addComponent<engine::Label>();
        engine::GameObject& container = world.createObject("Stages");
        container.transform().setLocalPosition({100, 0, 0});
        StageUIManager& manager = container.addComponent<StageUIManager>();
        manager.stageIndicatorPrefab = engine::Ref(&prefab);
        manager.currentSprite = "circle";
        manager.completedSprite = "star";
        frames(1);  // its start step builds the row
        return manager;
    }

    // Collects the sprite names in row order, so one comparison checks the state of the whole row.
    static std::vector<std::string> sprites(const StageUIManager& manager) {
        std::vector<std::string> out;
        for (const auto& indicator : manager.Indicators())
            out.push_back(indicator->getComponent<engine::Image>()->sprite);
        return out;
    }
};

// Markers stand 30 apart at x 0, 30 and 60, and the container moves left by half that width, 100 -
// 60 / 2 = 70, so the row is centred on the container's old place.
TEST_F(StageUIManagerTest, ThreeStagesAreNumberedSpacedCentredAndAdvance) {
    StageUIManager& manager = row(3);
    const auto& indicators = manager.Indicators();
    ASSERT_EQ(indicators.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(indicators[i]->transform().parent(), &manager.transform());
        EXPECT_FLOAT_EQ(indicators[i]->transform().localPosition().x, 30.0f * i);
        EXPECT_FLOAT_EQ(indicators[i]->transform().localPosition().y, -4.0f);
        EXPECT_EQ(
            indicators[i]->transform().child(0)->gameObject().getComponent<engine::Label>()->text,
            std::to_string(i + 1));
    }
    EXPECT_FLOAT_EQ(manager.transform().localPosition().x, 70.0f);
    EXPECT_EQ(sprites(manager), (std::vector<std::string>{"circle", "", ""}));
    // An advance completes the current marker and makes the following one current, so two calls
    // put the circle on the third.
    manager.NextStage();
    manager.NextStage();
    EXPECT_EQ(sprites(manager), (std::vector<std::string>{"star", "star", "circle"}));
    manager.Finish();
    EXPECT_EQ(sprites(manager), (std::vector<std::string>{"star", "star", "star"}));
}

// A single marker has no width to centre, so the container keeps its x of 100.
TEST_F(StageUIManagerTest, OneStageStaysInPlaceAndFinishes) {
    StageUIManager& manager = row(1);
    ASSERT_EQ(manager.Indicators().size(), 1u);
    EXPECT_FLOAT_EQ(manager.transform().localPosition().x, 100.0f);
    EXPECT_EQ(sprites(manager), (std::vector<std::string>{"circle"}));
    manager.Finish();
    EXPECT_EQ(sprites(manager), (std::vector<std::string>{"star"}));
}

// With a count of 0 there is no marker to change, so both calls must leave the row empty.
TEST_F(StageUIManagerTest, NoStagesBuildNothingAndFinishingIsHarmless) {
    StageUIManager& manager = row(0);
    EXPECT_TRUE(manager.Indicators().empty());
    EXPECT_FLOAT_EQ(manager.transform().localPosition().x, 100.0f);
    manager.Finish();
    manager.NextStage();
    EXPECT_TRUE(manager.Indicators().empty());
}

TEST_F(StageUIManagerTest, TheRunsStagesAdvanceTheRowAndTheLastOneWins) {
    StageUIManager& manager = row(2);
    game::EX_GameManager::Instance()->NextStage();
    EXPECT_EQ(sprites(manager), (std::vector<std::string>{"star", "circle"}));
    // With two stages, the second call passes the last one: it completes the row and wins the run
    // without a Finish call from the test.
    game::EX_GameManager::Instance()->NextStage();
    EXPECT_EQ(sprites(manager), (std::vector<std::string>{"star", "star"}));
    EXPECT_EQ(game::EX_GameManager::Instance()->state, game::EX_GameManager::STATE::Win);
}

}  // namespace

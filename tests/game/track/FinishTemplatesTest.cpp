/*
 * Loads the road, pickup and finish templates one at a time and checks that each has what the kart
 * and the finish road read from it, then builds five levels in full and looks for the walls at
 * their end. The fixture registers the engine and game components first, because the loader needs
 * them to build a template. A recorder collects the log, so a template that loads with a complaint
 * fails even when its object looks right.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "engine/render/ui/Label.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "game/core/EX_GameManager.h"
#include "game/track/FinWall.h"
#include "game/track/LevelEnd.h"
#include "game/track/Ramps.h"

namespace {

using engine::GameObject;
using engine::Ref;

struct Piece {
    const char* name;
    // A null tag also ends the load test early, so those pieces are checked only for loading with
    // an empty log.
    const char* tag;  // of the root, which carries the contact volume; nullptr: none
};

const Piece kPieces[] = {
    {"Ramp", "Ramp"},         {"BoostPad", "Boost"},      {"Banana", "Banana"},
    {"Cone", "Cone"},         {"Barricade", "Barricade"}, {"Money", "Money"},
    {"FinMoney", "FinMoney"}, {"FinishLine", "Finish"},   {"FinWall", nullptr},
    {"LevelEnd", nullptr},    {"FinRoad", nullptr},       {"FinRoadEnd", nullptr}};

class FinishTemplatesTest : public ::testing::TestWithParam<Piece> {
protected:
    FinishTemplatesTest() {
        engine::Log::setConsoleEnabled(false);
        engine::registerEngineComponents();
        game::registerGameComponents();
    }
    // Undoes the constructor's switch, so tests that run later in the same process print to the
    // console again.
    ~FinishTemplatesTest() override { engine::Log::setConsoleEnabled(true); }

    engine::Engine engine{3};
    engine::LogRecorder log;
    engine::SceneLoader loader;
};

TEST_P(FinishTemplatesTest, LoadsCleanlyTaggedWithAnOpenVolume) {
    const Piece& piece = GetParam();
    const Ref<GameObject> object = loader.loadTemplate(engine.world(), piece.name);
    ASSERT_TRUE(object);
    // The message is built only when the check fails, so front() is not reached on an empty log.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
    if (!piece.tag) return;
    EXPECT_EQ(object->tag(), piece.tag);
    const auto* volume = object->getComponent<engine::Collider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->enabled());
}

INSTANTIATE_TEST_SUITE_P(Pieces, FinishTemplatesTest, ::testing::ValuesIn(kPieces),
                         [](const auto& param) { return std::string(param.param.name); });

// A plain test on a parameterised fixture: it must not call GetParam(), which has no value here.
// The font size check passes from 0.84 upwards, since 0.84 * 100 / 3 = 28.
TEST_F(FinishTemplatesTest, PiecesHaveThePartsTheKartAndTheRoadUse) {
    engine::World& world = engine.world();
    const Ref<GameObject> ramp = loader.loadTemplate(world, "Ramp");
    ASSERT_NE(ramp->getComponent<game::Ramps>(), nullptr);
    EXPECT_EQ(ramp->getComponent<game::Ramps>()->RampType, "");
    EXPECT_GE(loader.loadTemplate(world, "Barricade")->transform().childCount(), 2u);
    EXPECT_GE(loader.loadTemplate(world, "Banana")->transform().childCount(), 1u);

    const Ref<GameObject> wallObject = loader.loadTemplate(world, "FinWall");
    const auto* wall = wallObject->getComponent<game::FinWall>();
    ASSERT_NE(wall, nullptr);
    // The references are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(wall->WallHealthText && wall->WallMoney && wall->Wall && wall->Armor);
    EXPECT_EQ(wall->WallMoney->tag(), "FinMoney");
    EXPECT_FALSE(wall->WallMoney->activeSelf()) << "hidden until the wall breaks";
    EXPECT_FALSE(wall->Armor->activeSelf());
    EXPECT_TRUE(wall->Armor->transform().isChildOf(wall->Wall->transform()));
    EXPECT_NE(wallObject->getComponent<engine::Collider>(), nullptr);
    // The number reads from the far end of a row: about a world unit is 100 reference pixels
    // seen from the finish view, 30 units off.
    EXPECT_GE(wall->WallHealthText->fontSize * 100.0f / 3.0f, 28.0f);

    const Ref<GameObject> road = loader.loadTemplate(world, "FinRoad");
    // Child order is part of the template's contract: the walls are looked up under child 1, and
    // LevelEndTest measures child 0 as the surface.
    ASSERT_GE(road->transform().childCount(), 2u);
    std::vector<game::FinWall*> walls;
    road->transform().child(1)->gameObject().getComponentsInChildren(walls, true);
    EXPECT_GE(walls.size(), 2u) << "walls span the road";

    const Ref<GameObject> endObject = loader.loadTemplate(world, "LevelEnd");
    const auto* end = endObject->getComponent<game::LevelEnd>();
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->FinRoadPrefab && end->EndPrefab && end->HighScoreFlag && end->RoadlessEnd);
    EXPECT_FALSE(end->HighScoreFlag->activeSelf());
    EXPECT_FALSE(end->RoadlessEnd->activeSelf());
    std::vector<engine::Collider*> endVolumes;
    loader.loadTemplate(world, "FinRoadEnd")->getComponentsInChildren(endVolumes, true);
    ASSERT_FALSE(endVolumes.empty());
    // Only the first volume found has to carry the tag.
    EXPECT_EQ(endVolumes[0]->gameObject().tag(), "End");
}

// Every shipped level ends on the finish road: its level end registers and lays the road.
TEST(ShippedLevelsTest, EveryLevelRunsOntoTheFinishRoad) {
    for (const char* level : {"1", "2", "3", "4", "5"}) {
        SCOPED_TRACE(level);
        engine::Log::setConsoleEnabled(false);
        engine::registerEngineComponents();
        game::registerGameComponents();
        engine::LogRecorder log;
        // The recorder and the loader are declared before the engine and so destroyed after it,
        // which keeps the loader alive for as long as the engine can point to it.
        engine::SceneLoader loader;
        engine::Engine engine{11};
        engine.setAssetLoader(&loader);
        engine.setSceneBuilder(engine::makeSceneBuilder(loader));
        // Set before loadScene, so that the level choice is in place when the scene is built.
        engine.settings().setString("levels", level);
        engine.loadScene("Game");
        // Three frames make 0.05 s; FinishRoadFixture needs two for the road to be laid and its
        // walls to start.
        for (int i = 0; i < 3; ++i) engine.frame(1.0f / 60.0f);
        const game::LevelEnd* end = game::EX_GameManager::Instance()->levelEnd.get();
        ASSERT_NE(end, nullptr);
        std::vector<game::FinWall*> walls;
        end->gameObject().getComponentsInChildren(walls);
        EXPECT_GE(walls.size(), 12u) << "a row of walls for each of the twelve default healths";
        // Info lines are allowed here, unlike in the template test, but a warning or an error
        // fails the level.
        for (const auto& line : log.lines) {
            EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
        }
        engine::Log::setConsoleEnabled(true);
    }
}

}  // namespace

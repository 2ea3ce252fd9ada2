/*
 * Checks which level a run builds from the saved level number and the saved comma-separated list,
 * and how the level manager behaves at the edges of both. Tests write any saved values first and
 * load afterwards, because the choice is made during the load. The outcome is read from the
 * requested asset paths, the manager's fields and the log. The saved number counts from 0, while
 * the default level names and the reported number start at 1. The last two tests act on a scene
 * that is already loaded.
 */
#include <gtest/gtest.h>

#include <limits>

#include <set>

#include "game/core/EX_LevelManager.h"
#include "support/GameFixture.h"

namespace {

using game::EX_LevelManager;

class LevelChoiceTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        for (const char* name : {"1", "2", "3", "4", "5"})
            assets.available[std::string("Levels/Level_") + name] = true;
    }
    EX_LevelManager& levels() { return *EX_LevelManager::Instance(); }
};

TEST_F(LevelChoiceTest, FreshInstallBuildsTheFirstLevel) {
    loadGame();
    EXPECT_EQ(levels().currentLevelNumber, 0);
    EXPECT_EQ(levels().levelCount, 5);
    ASSERT_EQ(assets.requested.size(), 1u);
    EXPECT_EQ(assets.requested[0], "Levels/Level_1");
    EXPECT_EQ(levels().LevelCount(), 1) << "only this run's level is held";
}

TEST_F(LevelChoiceTest, StoredListAndNumberPickTheNamedLevel) {
    saved().setString("levels", "2,5");
    // The number is a zero-based index into the list, so 1 in "2,5" picks "5" and not a level
    // called 1.
    saved().setInt("level", 1);
    loadGame();
    EXPECT_EQ(assets.requested.back(), "Levels/Level_5");
    EXPECT_EQ(levels().BuiltLevelName(), "5");
}

TEST_F(LevelChoiceTest, PastTheEndDrawsAListedLevelAfreshEachLoad) {
    saved().setInt("level", 7);
    std::set<std::string> built;
    // A single draw could land on the same level again, so the paths of forty loads are pooled and
    // at least two different ones must turn up.
    for (int run = 0; run < 40; ++run) {
        engine.loadScene("Game");
        built.insert(assets.requested.back());
        EXPECT_EQ(levels().currentLevelNumber, 7) << "the draw never changes the saved number";
    }
    EXPECT_GT(built.size(), 1u);
    for (const std::string& path : built) EXPECT_EQ(path.rfind("Levels/Level_", 0), 0u);
    EXPECT_LE(built.size(), 5u);
    EXPECT_EQ(saved().getInt("level", 0), 7);
}

TEST_F(LevelChoiceTest, EmptyEntriesAreKeptAndAMissingDescriptorLeavesAnEmptyLevel) {
    saved().setString("levels", "1,,3");
    saved().setInt("level", 1);
    loadGame();
    EXPECT_EQ(levels().levelCount, 3);
    // Index 1 of "1,,3" is the empty entry, so the path ends right after the prefix.
    EXPECT_EQ(assets.requested.back(), "Levels/Level_");
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Levels/Level_"));
    ASSERT_NE(levels().CurrentLevel(), nullptr);
    EXPECT_FALSE(levels().CurrentLevel()->LevelPrefab);
    frames(3);  // the scene runs on
}

TEST_F(LevelChoiceTest, NegativeSavedNumberPlaysTheFirstLevel) {
    saved().setInt("level", -4);
    loadGame();
    EXPECT_EQ(levels().currentLevelNumber, 0);
    EXPECT_EQ(assets.requested.back(), "Levels/Level_1");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "negative"));
}

TEST_F(LevelChoiceTest, SavedNumberAtTheTopOfTheRangeStillCountsOnWithoutOverflow) {
    saved().setInt("level", std::numeric_limits<int>::max());
    loadGame();
    // The number is held one below the maximum so that the one-based number reported below, this
    // value + 1, still fits an int.
    EXPECT_EQ(levels().currentLevelNumber, std::numeric_limits<int>::max() - 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "past the last one"));
    ASSERT_FALSE(analytics().events.empty());
    const auto& started = analytics().events.back();
    ASSERT_EQ(started.parameters.size(), 1u);
    EXPECT_EQ(started.parameters[0].second,
              engine::AnalyticsValue(std::numeric_limits<int>::max()));
}

TEST_F(LevelChoiceTest, CatalogueOperations) {
    loadGame();
    EX_LevelManager& m = levels();
    // The load left one level at index 0. This makes index 1 valid and 2 the first invalid one, so
    // NextLevel wraps from 1 to 0 and the failed LoadLevel(2) leaves the index there.
    m.levels.push_back(std::make_shared<game::EX_Level>());
    EXPECT_EQ(m.LoadLevel(1), m.levels[1].get());
    EXPECT_EQ(m.NextLevel(), m.levels[0].get());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "End Of Level Count"));
    EXPECT_EQ(m.LoadLevel(2), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Invalid Level Index"));
    EXPECT_EQ(m.CurrentLevelIndex(), 0);
    EXPECT_EQ(m.RestartLevel(), m.levels[0].get());
}

TEST_F(LevelChoiceTest, LevelSetupUnfreezesTime) {
    loadGame();
    engine.time().setTimeScale(0);
    engine.requestSceneReload();
    frames(1);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
}

}  // namespace

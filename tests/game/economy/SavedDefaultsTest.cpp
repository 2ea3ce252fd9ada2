/*
 * Checks what the game reads when nothing is saved, that wiping the settings and reloading the
 * scene brings back the same state, and that a stored design parameter replaces its default. The
 * managers hold upgrade levels and prices in memory, so a wipe needs a scene reload to show;
 * DPManager follows the settings without one.
 */
#include <gtest/gtest.h>

#include "game/core/EX_LevelManager.h"
#include "game/economy/DPManager.h"
#include "game/economy/EX_CurrencyManager.h"
#include "game/economy/EX_IncrementalManager.h"
#include "support/GameFixture.h"

namespace {

class SavedDefaultsTest : public testing_support::GameFixture {
protected:
    void expectFreshInstall() {
        EXPECT_EQ(game::EX_LevelManager::Instance()->currentLevelNumber, 0);
        EXPECT_FLOAT_EQ(game::EX_CurrencyManager::Instance()->Money(), 0);
        for (const auto& inc : game::EX_IncrementalManager::Instance()->IncrementalList) {
            EXPECT_EQ(inc.level, 0) << inc.ID;
            EXPECT_FLOAT_EQ(inc.currentCost, inc.baseCost) << inc.ID;
        }
        const game::DPManager* dp = game::DPManager::Instance();
        EXPECT_EQ(dp->levels(), "1,2,3,4,5");
        EXPECT_FLOAT_EQ(dp->baseRate(), 1);
        EXPECT_FLOAT_EQ(dp->gateMaxEarn(), 200);
        // The fallback equals the expected value, so an absent key passes; after the wipe test
        // this fails if the stored 0 survived.
        EXPECT_EQ(saved().getInt("HapticOn", 1), 1);
        EXPECT_EQ(saved().getInt("SoundOn", 1), 1);
        EXPECT_EQ(saved().getInt("CheatPanelOn", 0), 0);
        EXPECT_FLOAT_EQ(saved().getFloat("CurrentKartXP", 0), 0);
        EXPECT_FLOAT_EQ(saved().getFloat("HighScoreZ", 0), 0);
    }
};

TEST_F(SavedDefaultsTest, FreshInstall) {
    loadGame();
    expectFreshInstall();
}

TEST_F(SavedDefaultsTest, WipeThenReloadIsAFreshInstall) {
    saved().setInt("level", 4);
    saved().setFloat("Currency", 900);
    saved().setInt("IncKartUpLevel", 3);
    saved().setFloat("IncKartUpCost", 310);
    saved().setString("levels", "9");
    saved().setFloat("BaseRate", 7);
    saved().setInt("HapticOn", 0);
    loadGame();
    saved().deleteAll();
    // The managers still hold what they loaded before the wipe. The reload has to come after
    // deleteAll, or they would read the old values again, and it is given two frames to happen.
    engine.requestSceneReload();
    frames(2);
    expectFreshInstall();
}

TEST_F(SavedDefaultsTest, StoredDesignParameterBeatsTheDefault) {
    loadGame();
    saved().setString("levels", "3,4");
    saved().setFloat("FinishWallDistance", 12);
    const game::DPManager* dp = game::DPManager::Instance();
    EXPECT_EQ(dp->levels(), "3,4");
    EXPECT_FLOAT_EQ(dp->finishWallDistance(), 12);
    saved().setInt("FinishWallDistance", 5);  // stored with another type: the default applies
    EXPECT_FLOAT_EQ(dp->finishWallDistance(), 30);
}

}  // namespace

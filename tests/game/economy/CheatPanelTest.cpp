/*
 * Drives the cheat panel through the shop scene's buttons and keys. A code tapped on two invisible
 * zones, or the C key, opens the panel, which freezes time and saves an open flag, so that a
 * reload caused by a level change comes back open and frozen. Closing or resetting undoes both.
 * The remaining tests cover the panel's actions: money, the speed button, the ads setting and the
 * full reset. Saved values are set before open(), so that the scene starts with them, and checks
 * after a reload wait two frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/ui/Image.h"
#include "game/economy/CheatManager.h"
#include "game/economy/ShopFixture.h"

namespace {

using game::CheatManager;

class CheatPanelTest : public testing_support::ShopFixture {
protected:
    CheatManager& cheats() { return *CheatManager::Instance(); }
    engine::GameObject& panel() { return object("Canvas/CheatPanel"); }
    bool frozen() { return engine.time().timeScale() == 0.0f; }
    // An L taps the left zone and any other character the right one. A failed press ends this
    // helper but not the test that called it.
    void tap(const std::string& taps) {
        for (const char side : taps) ASSERT_TRUE(press(side == 'L' ? "CheatLeft" : "CheatRight"));
    }
    // The panel is open and the game stands still.
    ::testing::AssertionResult openAndFrozen() {
        if (!panel().activeSelf()) return ::testing::AssertionFailure() << "the panel is closed";
        if (!frozen()) return ::testing::AssertionFailure() << "time runs";
        // A missing key reads as 0 here, so a flag that was not written counts as a failure.
        if (saved().getInt("CheatPanelOn", 0) != 1)
            return ::testing::AssertionFailure() << "the open flag is not saved";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(CheatPanelTest, SevenTapsWhoseLastSixMatchOpenThePanel) {
    open();
    cheats().PanelCode = "LLRRLR";
    // With this extra tap the first six read RLLRRL. The seventh pushes the oldest R out and
    // leaves LLRRLR, which is the code.
    tap("R");
    tap("LLRRL");
    EXPECT_FALSE(panel().activeSelf()) << "RLLRRL is not the code";
    tap("R");
    EXPECT_TRUE(openAndFrozen());
    EXPECT_EQ(cheats().CurrentCheatText.size(), 6u) << "the oldest tap was dropped";
}

TEST_F(CheatPanelTest, ACodeLongerThanSixNeverMatches) {
    open();
    cheats().PanelCode = "LLRRLRL";
    // The seven-letter code is tapped twice in full, but only the last six taps are kept, so the
    // text compared is too short to equal it.
    tap("LLRRLRLLLRRLRL");
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_FALSE(frozen());
}

TEST_F(CheatPanelTest, TheTapZonesAreInvisibleAndLeaveWhenTheRunStarts) {
    open();
    for (const char* zone : {"CheatLeft", "CheatRight"}) {
        const auto* image =
            object(std::string("Canvas/Cheats/CheatButtons/") + zone).getComponent<engine::Image>();
        ASSERT_NE(image, nullptr) << zone;
        // The w component is the alpha: the zones are drawn fully transparent, yet they take the
        // presses of the other tests.
        EXPECT_EQ(image->color.w, 0.0f) << zone;
    }
    ASSERT_TRUE(press("Start"));
    // Once the run has started the zone can no longer be pressed, so a code cannot be entered
    // during play.
    EXPECT_FALSE(press("CheatLeft"));
}

TEST_F(CheatPanelTest, NextLevelWithThePanelOpenComesBackOpenAndFrozen) {
    open();
    tapKey(engine::Key::C);
    ASSERT_TRUE(openAndFrozen());
    ASSERT_TRUE(press("CheatNext"));
    frames(2);
    EXPECT_EQ(saved().getInt("level", 0), 1);
    // The first load came from open() and the second from the level change.
    EXPECT_EQ(engine.sceneLoads(), 2u);
    EXPECT_TRUE(openAndFrozen());
    // The height is compared exactly, because with time stopped the slide must not move the row at
    // all.
    const float rowY = object("Canvas/Shop/Row").transform().position().y;
    seconds(1);
    EXPECT_EQ(object("Canvas/Shop/Row").transform().position().y, rowY)
        << "the shop does not slide while frozen";
    ASSERT_TRUE(press("CheatPrev"));
    frames(2);
    EXPECT_EQ(saved().getInt("level", 0), 0);
    EXPECT_TRUE(openAndFrozen());
}

TEST_F(CheatPanelTest, ClosingUnfreezesAndTheNextLoadStartsClosed) {
    open();
    cheats().OpenCheatPanel();
    ASSERT_TRUE(press("CheatClose"));
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_FALSE(frozen());
    // The default is 1, so this passes only if a 0 was really written; a missing key would read as
    // open.
    EXPECT_EQ(saved().getInt("CheatPanelOn", 1), 0);
    engine.requestSceneReload();
    frames(2);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_FALSE(frozen());
}

TEST_F(CheatPanelTest, AddMoneyPaysAHundredThousandTimesTheIncome) {
    saved().setInt("IncIncomeLevel", 5);  // 0.1 a level: multiplier 1.5
    saved().setFloat("Currency", 20);
    open();
    cheats().OpenCheatPanel();
    ASSERT_TRUE(press("CheatAddMoney"));
    // Five levels of 0.1 give 1 + 0.5 = 1.5, so the payment is 100000 * 1.5 = 150000 on top of the
    // 20 already held.
    EXPECT_FLOAT_EQ(money(), 20 + 150000);
    EXPECT_FALSE(overlay("Rate").activeSelf()) << "the cards refresh at once";
}

TEST_F(CheatPanelTest, SpeedButtonToggleShowsThenHidesIt) {
    open();
    cheats().OpenCheatPanel();
    engine::GameObject& speedButton = object("Canvas/Cheats/CheatSpeedMode");
    engine::Label& caption = label("Canvas/CheatPanel/CheatSpeed/Label");
    EXPECT_EQ(caption.text, "Speed: OFF");
    ASSERT_TRUE(press("CheatSpeed"));
    EXPECT_TRUE(speedButton.activeSelf());
    EXPECT_EQ(caption.text, "Speed: ON");
    // Pressing the button while it is shown proves that it works; the next panel press then has to
    // hide it again.
    ASSERT_TRUE(press("CheatSpeedMode"));
    EXPECT_TRUE(cheats().speedMode);
    ASSERT_TRUE(press("CheatSpeed"));
    EXPECT_EQ(saved().getInt("CheatSpeedBtn", 1), 0);
    EXPECT_FALSE(speedButton.activeSelf());
    EXPECT_EQ(caption.text, "Speed: OFF");
}

TEST_F(CheatPanelTest, SpeedModeLastsOnlyForTheSceneAndTheZKeyFlipsIt) {
    saved().setInt("CheatSpeedBtn", 1);
    open();
    EXPECT_TRUE(object("Canvas/Cheats/CheatSpeedMode").activeSelf());
    // Active but fully transparent: the button takes presses without being seen.
    EXPECT_EQ(object("Canvas/Cheats/CheatSpeedMode").getComponent<engine::Image>()->color.w, 0.0f);
    tapKey(engine::Key::Z);
    EXPECT_TRUE(cheats().speedMode);
    engine.requestSceneReload();
    frames(2);
    // The mode is lost with the scene, while the button's visibility comes back from the saved
    // CheatSpeedBtn value.
    EXPECT_FALSE(cheats().speedMode);
    EXPECT_TRUE(object("Canvas/Cheats/CheatSpeedMode").activeSelf()) << "the button stays shown";
}

TEST_F(CheatPanelTest, AdsToggleFlipsTheSettingAndReloadsWithTheNewLabel) {
    open();
    cheats().OpenCheatPanel();
    EXPECT_EQ(label("Canvas/CheatPanel/CheatAds/Label").text, "ADS: ON");
    ASSERT_TRUE(press("CheatAds"));
    frames(2);
    EXPECT_EQ(engine.sceneLoads(), 2u);
    EXPECT_EQ(saved().getInt("ShowAds", 1), 0);
    // The label is read from the reloaded scene, so it shows that the new scene picked up the
    // saved setting.
    EXPECT_EQ(label("Canvas/CheatPanel/CheatAds/Label").text, "ADS: OFF");
}

TEST_F(CheatPanelTest, ResetWipesEverythingAndReloadsClosed) {
    saved().setFloat("Currency", 500);
    saved().setInt("IncRateLevel", 3);
    open();
    cheats().OpenCheatPanel();
    ASSERT_TRUE(press("CheatReset"));
    frames(2);
    EXPECT_EQ(engine.sceneLoads(), 2u);
    // The key itself must be gone. The level of 0 checked at the end then comes from the default,
    // not from a stored zero.
    EXPECT_FALSE(saved().hasKey("IncRateLevel"));
    EXPECT_FLOAT_EQ(money(), 0);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_FALSE(frozen());
    EXPECT_EQ(entry("Rate").level, 0);
}

}  // namespace

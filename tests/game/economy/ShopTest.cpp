/*
 * Plays the shop through its cards and checks what a purchase does to level, price, money, saved
 * values, kart and orbs, and when it is refused. A test usually saves its starting values, opens
 * the scene, presses a button by name and reads captions, settings, trace or haptics. Some call
 * BuyIncremental or BuyIncrementalRW directly, to meet the manager's own refusal without going
 * through a button. The row slides in and out over several frames, so tests that measure or tap a
 * card let it settle first. The last two buy on the level-complete panel after a run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/ComponentRoster.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ui/Label.h"
#include "engine/render/ui/UiRect.h"
#include "game/core/EX_GameManager.h"
#include "game/economy/EX_CurrencyManager.h"
#include "game/economy/EX_IncrementalManager.h"
#include "game/economy/ShopFixture.h"
#include "game/player/PlayerOrb.h"
#include "game/services/Sound.h"
#include "game/ui/EX_UIManager.h"
#include "support/SoundPlays.h"

namespace {

using game::EX_IncrementalManager;

// These IDs also form the button names, the card paths and the saved keys: Rate gives Buy:Rate,
// RateCard and IncRateLevel.
const char* const kUpgrades[] = {"KartUp", "Rate", "Bullet", "Income"};

class ShopTest : public testing_support::ShopFixture {
protected:
    // Floating texts on screen that read exactly `text`.
    static int floatingTexts(const std::string& text) {
        int count = 0;
        // Labels already destroyed are skipped, so a text that has gone is not counted.
        for (const engine::Label* l : engine::ComponentRoster<engine::Label>::all()) {
            if (!l->isDestroyed() && l->text == text) ++count;
        }
        return count;
    }
    static bool colourIs(const engine::Label& l, const engine::Color& c) { return l.color == c; }
    EX_IncrementalManager& shop() { return *EX_IncrementalManager::Instance(); }
};

TEST_F(ShopTest, FreshInstallShowsLevelOneAndBasePricesUnderOverlays) {
    open();
    for (const char* id : kUpgrades) {
        SCOPED_TRACE(id);
        EXPECT_EQ(levelCaption(id).text, "Lv 1");
        EXPECT_EQ(priceCaption(id).text, game::EX_CurrencyManager::MoneyToText(entry(id).baseCost));
        EXPECT_TRUE(overlay(id).activeSelf()) << "no money: nothing is affordable";
        EXPECT_FALSE(reward(id).activeSelf());
        EXPECT_TRUE(colourIs(priceCaption(id), shop().DisabledCostTextColor));
    }
}

TEST_F(ShopTest, ThreePurchasesRaiseLevelAndPriceAndSpendTheirSum) {
    saved().setFloat("Currency", 1000);
    open();
    // Replaces the authored growth, so the three prices are 100, 160 and 230 whatever the scene
    // holds. It has to precede the first press, which already works out the second price.
    entry("Rate").increment = 50;
    entry("Rate").expoRatio = 10;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(press("Buy:Rate")) << i;
    EXPECT_EQ(levelCaption("Rate").text, "Lv 4");
    EXPECT_EQ(priceCaption("Rate").text, "310");
    EXPECT_FLOAT_EQ(money(), 1000 - (100 + 160 + 230));
    EXPECT_EQ(label("Canvas/MoneySlider/MoneyPanel/MoneyText").text, "510");
    EXPECT_EQ(saved().getInt("IncRateLevel", 0), 3);
    EXPECT_FLOAT_EQ(saved().getFloat("IncRateCost", 0), 310);
}

// No frame runs between the press and the check, so the values must be stored within the press
// itself. If the trace came first, a stop between the two would leave a purchase on record whose
// values were never saved.
TEST_F(ShopTest, APurchaseIsTracedOnlyAfterAllItsValuesAreStored) {
    struct Case {
        const char* upgrade;
        std::vector<std::string> traced;
    };
    const Case cases[] = {
        {"Income", {"Currency", "IncIncomeLevel", "IncIncomeCost", "purchase"}},
        // The kart's XP is part of its purchase.
        {"KartUp", {"Currency", "IncKartUpLevel", "IncKartUpCost", "CurrentKartXP", "purchase"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upgrade);
        saved().setFloat("Currency", 1000);
        open();
        // As the game's session does: every stored value is traced.
        saved().setWriteListener(
            [](const engine::SettingChange& change, const engine::WriteOutcome& outcome) {
                if (outcome.stored)
                    engine::Trace::emit("save", {{"key", std::string_view(change.key)}});
            });
        trace.events.clear();
        ASSERT_TRUE(press(std::string("Buy:") + c.upgrade));
        std::vector<std::string> order;
        // A save event contributes its key and other events their own name, so the list shows both
        // kinds in the order they came.
        for (const auto& e : trace.events) order.push_back(e.name == "save" ? e.text : e.name);
        EXPECT_EQ(order, c.traced);
        const auto purchases = trace.named("purchase");
        ASSERT_EQ(purchases.size(), 1u);
        EXPECT_EQ(purchases[0].text, c.upgrade);
        ASSERT_FALSE(haptics().events.empty());
        EXPECT_EQ(haptics().events.back().what,
                  engine::hapticPresetName(engine::HapticPreset::MediumImpact));
    }
}

TEST_F(ShopTest, MoneyEqualToThePriceIsAffordable) {
    saved().setFloat("Currency", 100);
    open();
    EXPECT_FALSE(overlay("Rate").activeSelf());
    EXPECT_TRUE(colourIs(priceCaption("Rate"), shop().EnabledCostTextColor));
    EXPECT_TRUE(overlay("Bullet").activeSelf()) << "150 is more than 100";
    ASSERT_TRUE(press("Buy:Rate"));
    EXPECT_FLOAT_EQ(money(), 0);
    EXPECT_TRUE(overlay("Rate").activeSelf()) << "the next price is out of reach";
}

TEST_F(ShopTest, AnUnaffordablePurchaseIsRefusedAndTheOverlayBuzzesShakesAndSounds) {
    saved().setFloat("Currency", 50);
    open();
    // Called past the overlay, so the refusal comes from the manager's own check of the price: 50
    // is less than 100.
    shop().BuyIncremental("Rate");
    EXPECT_FLOAT_EQ(money(), 50) << "money never goes below zero for a purchase";
    EXPECT_EQ(entry("Rate").level, 0);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Cannot buy Rate"));
    haptics().events.clear();
    seconds(0.5f);  // the row has slid in
    engine::GameObject& card = object("Canvas/Shop/Row/RateCard");
    const engine::Vec3 rest = card.transform().localPosition();
    // The direct call above may have sounded too, so only the increase counts.
    const int refusals = testing_support::soundPlays(game::Sound::Refuse);
    ASSERT_TRUE(press("Disabled:Rate"));
    ASSERT_EQ(haptics().events.size(), 1u);
    EXPECT_EQ(haptics().events[0].what, "constant");
    EXPECT_FLOAT_EQ(haptics().events[0].amplitude, 0.2f);
    EXPECT_FLOAT_EQ(haptics().events[0].frequency, 0.25f);
    EXPECT_FLOAT_EQ(haptics().events[0].duration, 0.2f);
    EXPECT_EQ(testing_support::soundPlays(game::Sound::Refuse), refusals + 1) << "a refusal plays";
    float widest = 0.0f;
    // Twelve frames are 0.2 s, as long as the buzz. The largest offset to either side is kept,
    // since a shake passes through rest and a single frame could show none.
    for (int frame = 0; frame < 12; ++frame) {
        frames(1);
        widest = std::max(widest, std::abs(card.transform().localPosition().x - rest.x));
        EXPECT_FLOAT_EQ(card.transform().localPosition().y, rest.y) << "side to side only";
    }
    EXPECT_GT(widest, 4.0f) << "the card shakes";
    seconds(0.3f);
    EXPECT_EQ(card.transform().localPosition(), rest) << "and comes back to rest";
    EXPECT_FLOAT_EQ(money(), 50);
}

// One saved value of ShowRw and whether it brings up the free upgrade. Absent and 0 both leave the
// button hidden.
struct RewardCase {
    const char* name;
    int showRw;  // -1: not saved
    bool offered;
};

class RewardButtonTest : public ShopTest, public ::testing::WithParamInterface<RewardCase> {};

// press returns false when no active button has the name, so one flag predicts the visible button,
// the answer to the press and the level after it. The saved 30 is below the price of 100, so the
// overlay is up in all three cases.
TEST_P(RewardButtonTest, ShowsOnlyWhenSavedAsOneAndGrantsTheUpgradeFree) {
    if (GetParam().showRw >= 0) saved().setInt("ShowRw", GetParam().showRw);
    saved().setFloat("Currency", 30);
    open();
    EXPECT_TRUE(overlay("Rate").activeSelf());
    EXPECT_EQ(reward("Rate").activeSelf(), GetParam().offered);
    EXPECT_EQ(press("Reward:Rate"), GetParam().offered);
    EXPECT_EQ(entry("Rate").level, GetParam().offered ? 1 : 0);
    EXPECT_FLOAT_EQ(money(), 30) << "a reward costs nothing";
}

INSTANTIATE_TEST_SUITE_P(ShowRw, RewardButtonTest,
                         ::testing::Values(RewardCase{"Absent", -1, false},
                                           RewardCase{"Zero", 0, false},
                                           RewardCase{"One", 1, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// A starting XP within tier 0 and what the purchase makes of it: 18 + 4 = 22 passes the 20 the
// tier needs and evolves the kart, while 10 + 4 = 14 stays below it.
struct KartUpCase {
    const char* name;
    float startXP;  // the first tier needs 20
    bool label;
    int tierAfter;
};

class KartUpPurchaseTest : public ShopTest, public ::testing::WithParamInterface<KartUpCase> {};

// The gain is 20 / 5 = 4 XP. Its label depends on how full the tier was: 10 of 20 is half and
// shows it, 18 of 20 is past three quarters and does not.
TEST_P(KartUpPurchaseTest, AddsAFifthOfTheTierAndLabelsItBelowThreeQuarters) {
    saved().setFloat("CurrentKartXP", GetParam().startXP);
    saved().setFloat("Currency", 1000);
    open();
    ASSERT_EQ(kart().FindKartLevel(), 0);
    ASSERT_TRUE(press("Buy:KartUp"));
    EXPECT_FLOAT_EQ(saved().getFloat("CurrentKartXP", 0), GetParam().startXP + 4);
    EXPECT_FLOAT_EQ(kart().CurrentKartXP, GetParam().startXP + 4);
    EXPECT_EQ(floatingTexts("+4XP"), GetParam().label ? 1 : 0);
    EXPECT_EQ(kart().FindKartLevel(), GetParam().tierAfter);
    EXPECT_EQ(trace.named("evolve").size(), GetParam().tierAfter > 0 ? 1u : 0u);
    ASSERT_NE(kart().CurrentKart(), nullptr);
    EXPECT_TRUE(kart().CurrentKart()->KartParent->activeSelf()) << "the model shows at once";
}

INSTANTIATE_TEST_SUITE_P(Tier, KartUpPurchaseTest,
                         ::testing::Values(KartUpCase{"AtNinetyPercentEvolves", 18, false, 1},
                                           KartUpCase{"AtHalfShowsTheGain", 10, true, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ShopTest, KartCardShowsMaxAboveTier13AndSellsNothing) {
    // The first fourteen tiers of the shipped kart need 3650 together.
    saved().setFloat("CurrentKartXP", 3700);
    saved().setFloat("Currency", 100000);
    open();
    ASSERT_EQ(kart().FindKartLevel(), 14);
    EXPECT_EQ(levelCaption("KartUp").text, "MAX");
    EXPECT_FALSE(priceCaption("KartUp").gameObject().activeSelf());
    EXPECT_FALSE(coin("KartUp").activeSelf());
    // The button still answers, so the press returns true; the refusal shows in the unchanged
    // money and level and the empty trace. The free route below is refused as well.
    EXPECT_TRUE(press("Buy:KartUp"));
    shop().BuyIncrementalRW("KartUp");
    EXPECT_FLOAT_EQ(money(), 100000);
    EXPECT_EQ(entry("KartUp").level, 0);
    EXPECT_TRUE(trace.named("purchase").empty());
    EXPECT_EQ(levelCaption("Rate").text, "Lv 1") << "the other cards are unaffected";
}

// Loading brings the level into the range 0 to 1000000 and warns when it had to change it. The
// caption adds one, so 999999 reads Lv 1000000 and can still rise by one, while 1000000 itself
// reads MAX.
TEST_F(ShopTest, ASavedLevelOutOfRangeIsBoundedAndTheCardSellsNothingPastIt) {
    struct Case {
        int saved;
        int loaded;
        const char* caption;
    };
    const Case cases[] = {
        {2147483647, 1000000, "MAX"}, {-5, 0, "Lv 1"}, {999999, 999999, "Lv 1000000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        saved().setInt("IncRateLevel", c.saved);
        saved().setFloat("Currency", 1000);
        // The warning comes while the scene loads, so the lines of the case before are dropped
        // first.
        log.lines.clear();
        open();
        EXPECT_EQ(entry("Rate").level, c.loaded);
        EXPECT_EQ(levelCaption("Rate").text, c.caption);
        EXPECT_EQ(log.contains(engine::LogLevel::Warning, "out of range"), c.saved != c.loaded);
        shop().BuyIncrementalRW("Rate");
        EXPECT_EQ(entry("Rate").level, std::min(c.loaded + 1, 1000000));
    }
}

// Even before the kart has read its saved XP, and with free levels on offer, a maxed card shows
// MAX from its first frame, with no overlay and no free level.
TEST_F(ShopTest, AMaxedKartCardOffersNothingFromItsFirstFrame) {
    saved().setFloat("CurrentKartXP", 3700);
    saved().setInt("ShowRw", 1);
    // open would run twelve frames, so the scene is loaded by hand to look right after the first
    // one.
    engine.loadScene("Game");
    frames(1);
    for (const int wait : {0, 30}) {
        SCOPED_TRACE(testing::Message() << "after " << wait << " more frames");
        frames(wait);
        EXPECT_EQ(levelCaption("KartUp").text, "MAX");
        EXPECT_FALSE(priceCaption("KartUp").gameObject().activeSelf());
        EXPECT_FALSE(overlay("KartUp").activeSelf());
        EXPECT_FALSE(reward("KartUp").activeSelf());
        EXPECT_FALSE(press("Reward:KartUp"));
        EXPECT_TRUE(overlay("Rate").activeSelf()) << "the other cards are as they were";
        EXPECT_TRUE(reward("Rate").activeSelf());
    }
}

// The cards slide away for 0.4 s once the run starts; a press meanwhile buys nothing.
TEST_F(ShopTest, NothingIsBoughtOnceTheRunHasStarted) {
    saved().setFloat("Currency", 1000);
    open();
    game::EX_GameManager::Instance()->StartGame();
    frames(6);
    ASSERT_TRUE(object("Canvas/Shop/Row").activeSelf()) << "still sliding out";
    // Whether the button still answers does not matter here; the unchanged level and money do. The
    // free route is tried on another card, so that each level shows its own refusal.
    press("Buy:Rate");
    shop().BuyIncrementalRW("Bullet");
    EXPECT_EQ(entry("Rate").level, 0);
    EXPECT_EQ(entry("Bullet").level, 0);
    EXPECT_FLOAT_EQ(money(), 1000);
    EXPECT_TRUE(trace.named("purchase").empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "the shop closed when the run started"));
}

// The value and the caption of an orb are separate, so both are checked, on the live orbs and
// without a frame after the press: bullet level 3 has to read 4 in both.
TEST_F(ShopTest, BulletPurchaseFromTwoToThreeSetsTheFourStartingOrbsToFour) {
    saved().setInt("IncBulletLevel", 2);
    saved().setFloat("Currency", 1000);
    open();
    ASSERT_TRUE(kart().BulletEvolveParticle);
    const auto* burst = kart().BulletEvolveParticle->getComponent<engine::ParticleSystem>();
    ASSERT_NE(burst, nullptr);
    ASSERT_FALSE(burst->isPlaying());
    ASSERT_TRUE(press("Buy:Bullet"));
    EXPECT_TRUE(burst->isPlaying()) << "the orbs' upgrade bursts at once";
    ASSERT_GE(kart().OrbObjList.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const game::PlayerOrb* orb = kart().OrbObjList[i].get();
        ASSERT_NE(orb, nullptr) << i;
        EXPECT_FLOAT_EQ(orb->OrbValue, 4) << i;
        const auto* caption = orb->gameObject().getComponentInChildren<engine::Label>(true);
        ASSERT_NE(caption, nullptr) << i;
        EXPECT_EQ(caption->text, "4") << i;
    }
}

TEST_F(ShopTest, EarnMoneyLiftsTheOverlaysOfWhatBecameAffordable) {
    saved().setFloat("Currency", 50);
    open();
    ASSERT_TRUE(overlay("Rate").activeSelf());
    // The cards have to be refreshed inside EarnMoney, because the checks below run before another
    // frame.
    game::EX_CurrencyManager::Instance()->EarnMoney(60, 1);
    EXPECT_FALSE(overlay("Rate").activeSelf()) << "110 pays 100 at once, without a frame";
    EXPECT_FALSE(overlay("KartUp").activeSelf());
    EXPECT_TRUE(overlay("Bullet").activeSelf()) << "150 is still out of reach";
    EXPECT_TRUE(colourIs(priceCaption("Rate"), shop().EnabledCostTextColor));
}

TEST_F(ShopTest, RowSlidesInAtLoadAndLeavesWhenTheRunStarts) {
    open();
    engine::GameObject& row = object("Canvas/Shop/Row");
    seconds(0.5f);
    EXPECT_NEAR(row.transform().position().y, 0.0f, 1e-3f);
    game::EX_GameManager::Instance()->StartGame();
    seconds(0.5f);
    // Half a second outlasts the slide, and the row is switched off only at its end, 200 below its
    // place.
    EXPECT_FALSE(row.activeSelf());
    EXPECT_NEAR(row.transform().position().y, -200.0f, 1e-3f);
}

struct EvolveCase {
    const char* id;
    int level;
    int evolveRate;
    bool logs;
};

// A level is on a step when evolveRate divides it: 3 divides 6 but not 4. A rate of 0 cannot be
// divided by and needs a rule of its own, where level 0 logs and level 5 does not. The last case
// would be on a step too and stays silent because of its ID.
TEST_F(ShopTest, EvolveCheckLogsOnlyForIncomeOnItsSteps) {
    const EvolveCase cases[] = {{"Income", 0, 3, true},  {"Income", 6, 3, true},
                                {"Income", 4, 3, false}, {"Income", 0, 0, true},
                                {"Income", 5, 0, false}, {"Rate", 6, 3, false}};
    open();
    for (const EvolveCase& c : cases) {
        game::Incremental inc;
        inc.ID = c.id;
        inc.level = c.level;
        inc.evolveRate = c.evolveRate;
        log.lines.clear();
        shop().CheckEvolve(inc);
        EXPECT_EQ(log.contains(engine::LogLevel::Info, "Evolve"), c.logs)
            << c.id << " level " << c.level << " rate " << c.evolveRate;
    }
}

TEST_F(ShopTest, ATapOnACardBuysItButATapOnADimmedCardOnlyBuzzes) {
    engine.input().setScreenSize(540, 960);
    saved().setFloat("Currency", 120);
    open();
    seconds(0.5f);  // the row has slid in
    const auto tapOn = [this](const std::string& path) {
        const engine::Vec2 centre =
            object(path).getComponent<engine::UiRect>()->screenRect().center();
        // The centre is captured by value because the lambda runs later, inside the next frame.
        // The release gets a frame of its own, so that the two make a tap.
        input.once = [centre](engine::Input& in) { in.pressPointer(centre); };
        frames(1);
        input.once = [](engine::Input& in) { in.releasePointer(); };
        frames(1);
    };
    haptics().events.clear();
    // 120 is less than the 150 of Bullet but covers the 100 of Rate, so the same tap meets an
    // overlay on one card and a buy button on the other.
    tapOn("Canvas/Shop/Row/BulletCard");
    EXPECT_EQ(entry("Bullet").level, 0);
    EXPECT_FLOAT_EQ(money(), 120);
    ASSERT_EQ(haptics().events.size(), 1u);
    EXPECT_EQ(haptics().events[0].what, "constant");
    tapOn("Canvas/Shop/Row/RateCard");
    EXPECT_EQ(entry("Rate").level, 1);
    EXPECT_FLOAT_EQ(money(), 20);
}

}  // namespace

namespace {

// Money won is spent where it is shown: the level-complete panel carries the cards, refreshed for
// the credited money, and they buy as they do before a run.
TEST_F(ShopTest, TheLevelCompletePanelCarriesTheCardsForTheMoneyJustWon) {
    open();
    ASSERT_TRUE(overlay("Rate").activeSelf()) << "no money yet";
    game::EX_GameManager::Instance()->StartGame();
    seconds(1.0f);
    // Set directly in place of pickups. Showing the panel then credits it to the saved money, 0 +
    // 150, and the cards must follow.
    game::EX_CurrencyManager::Instance()->InGameMoney = 150;
    game::EX_UIManager::Instance()->ShowLevelCompletePanel(0);
    seconds(0.5f);

    engine::GameObject& row = object("Canvas/Hud/LevelCompletePanel/Incrementals/Row");
    EXPECT_TRUE(row.activeInHierarchy());
    // Looked up through the entry and not with overlay, whose path leads to the row under
    // Canvas/Shop instead of this panel.
    EXPECT_FALSE(entry("Rate").DisableBtn->activeInHierarchy())
        << "150 credited pays for the first level";
    EXPECT_TRUE(entry("Income").DisableBtn->activeInHierarchy()) << "but not for the dearer income";
    ASSERT_TRUE(press("Buy:Rate"));
    EXPECT_FLOAT_EQ(money(), 50.0f);
    EXPECT_EQ(entry("Rate").LevelText->text, "Lv 2");
}

}  // namespace

namespace {

// After a run that raised the kart by three models, the kart card on the level-complete panel
// sells a fifth of the saved XP's tier, and the kart keeps what the run gave it.
TEST_F(ShopTest, KartPurchaseAfterARunGainsByTheSavedTierAndNeverDropsAModel) {
    saved().setFloat("CurrentKartXP", 30);  // tier 1 (20 to 50), a third of the way
    saved().setFloat("Currency", 1000);
    open();
    game::EX_GameManager::Instance()->StartGame();
    seconds(0.5f);
    // This XP is in the kart alone: the saved value stays at 30, and the purchase has to work out
    // its gain from the saved one.
    kart().CurrentKartXP = 170;  // the run's stars: tier 4 (160 to 250)
    kart().SetKart(false);
    ASSERT_EQ(kart().FindKartLevel(), 4);
    // The run may have traced evolutions already, so the count is taken here and must not grow
    // with the purchase.
    const std::size_t evolutions = trace.named("evolve").size();
    game::EX_UIManager::Instance()->ShowLevelCompletePanel(0);
    seconds(0.5f);

    ASSERT_TRUE(press("Buy:KartUp"));
    EXPECT_FLOAT_EQ(saved().getFloat("CurrentKartXP", 0), 36) << "a fifth of tier 1's 30";
    EXPECT_EQ(floatingTexts("+6XP"), 1);
    // The same 6 XP goes on top of the run's 170. Were the saved 36 copied to the kart instead, it
    // would fall from tier 4 back to tier 1.
    EXPECT_FLOAT_EQ(kart().CurrentKartXP, 176);
    EXPECT_EQ(kart().FindKartLevel(), 4);
    EXPECT_TRUE(kart().CurrentKart()->KartParent->activeSelf());
    EXPECT_EQ(trace.named("evolve").size(), evolutions) << "no celebration";
}

}  // namespace

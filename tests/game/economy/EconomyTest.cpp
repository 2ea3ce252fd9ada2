/*
 * Checks the sums of the economy: what an upgrade costs, what a run pays, how upgrade levels and
 * gates turn into damage and fire rate, and what the money counter shows. Saved levels, prices and
 * money go into the settings before loadGame, while design parameters such as BaseDamage may
 * change after it. Damage and fire rate both run points through an engine curve, which has a test
 * of its own here. Gate gains add up in PlayerStatManager within a test, so the order of
 * SetGateValue calls matters.
 */
#include <gtest/gtest.h>

#include "game/core/EX_GameManager.h"
#include "game/economy/DPManager.h"
#include "game/economy/EX_CurrencyManager.h"
#include "game/economy/EX_IncrementalManager.h"
#include "game/economy/PlayerStatManager.h"
#include "game/ui/EX_UIManager.h"
#include "support/GameFixture.h"
#include "support/SoundPlays.h"

namespace {

using game::EX_IncrementalManager;
using game::PlayerStatManager;

class EconomyTest : public testing_support::GameFixture {
protected:
    // The result is dereferenced at once, so the ID must be one the loaded list holds, in its
    // exact case. Levels written through it reach the stats without another load.
    game::Incremental& entry(const char* id) {
        return *EX_IncrementalManager::Instance()->FindIncremental(id);
    }
    PlayerStatManager& stats() { return *PlayerStatManager::Instance(); }
    // A key holds time, value and two tangents. With the tangents equal to the slope the curve is
    // a straight line, so line(1) turns 1500 points into 1500, up to its last key at 2000.
    static engine::Curve line(float slope) {
        engine::Curve c;
        c.keys = {{0, 0, slope, slope}, {2000, 2000 * slope, slope, slope}};
        return c;
    }
};

// The price grows by the increment plus the ratio times the new level: 100 + 50 + 10 x 1 = 160,
// then 160 + 50 + 10 x 2 = 230.
TEST_F(EconomyTest, PriceSequenceFollowsTheRule) {
    game::Incremental inc;
    inc.baseCost = 100;
    inc.increment = 50;
    inc.expoRatio = 10;
    const float expected[] = {100, 160, 230, 310, 400};
    for (int level = 0; level < 5; ++level) {
        inc.level = level;
        EXPECT_FLOAT_EQ(EX_IncrementalManager::FindNextCost(inc), expected[level])
            << "level " << level;
    }
}

TEST_F(EconomyTest, SavedPriceWinsOverTheAuthoredGrowth) {
    saved().setInt("IncRateLevel", 3);
    saved().setFloat("IncRateCost", 777);
    loadGame();
    EXPECT_EQ(entry("Rate").level, 3);
    EXPECT_FLOAT_EQ(entry("Rate").currentCost, 777);
    EXPECT_FLOAT_EQ(entry("KartUp").currentCost, 100) << "an unsaved price is the base cost";
}

TEST_F(EconomyTest, FindIncrementalIsExactAndReturnsTheFirst) {
    loadGame();
    auto& list = EX_IncrementalManager::Instance()->IncrementalList;
    // The duplicate has the same ID at the end of the list, so a lookup that ran on to the last
    // match would return the wrong entry.
    list.push_back(list[1]);
    list.back().IncreaseAmount = 99;
    EXPECT_EQ(EX_IncrementalManager::Instance()->FindIncremental("Rate"), &list[1]);
    EXPECT_EQ(EX_IncrementalManager::Instance()->FindIncremental("rate"), nullptr);
}

TEST_F(EconomyTest, WonRunCreditsMoneyTimesIncome) {
    saved().setInt("IncIncomeLevel", 2);  // amount 0.5: multiplier 2
    loadGame();
    auto* currency = game::EX_CurrencyManager::Instance();
    // Both pickups go into one run total of 200, which winning multiplies by 1 + 2 x 0.5 and saves
    // as 400.
    currency->EarnInGameMoney(150);
    currency->EarnInGameMoney(50);
    EXPECT_FLOAT_EQ(currency->IncomeMultiplier(), 2.0f);
    game::EX_GameManager::Instance()->Win();
    EXPECT_FLOAT_EQ(saved().getFloat("Currency", 0), 400);
}

TEST_F(EconomyTest, EveryPickupOfMoneyInARunSoundsTheCoin) {
    loadGame();
    auto* currency = game::EX_CurrencyManager::Instance();
    currency->EarnInGameMoney(20);
    currency->EarnInGameMoney(25);
    EXPECT_EQ(testing_support::soundPlays(game::Sound::Money), 2);
}

TEST_F(EconomyTest, LostRunCreditsNothing) {
    loadGame();
    game::EX_CurrencyManager::Instance()->EarnInGameMoney(200);
    game::EX_GameManager::Instance()->Lose();
    EXPECT_FLOAT_EQ(saved().getFloat("Currency", 0), 0);
}

TEST_F(EconomyTest, StatsWithoutUpgradesOrGatesStayAtTheirFloors) {
    loadGame();
    stats().DamageCurve = line(-1);  // a curve below zero never lowers the base
    stats().FireRateCurve = line(-1);
    saved().setFloat("BaseDamage", 4);
    EXPECT_FLOAT_EQ(stats().KartDamage(), 4);
    EXPECT_FLOAT_EQ(stats().BulletRate(), 1);
}

TEST_F(EconomyTest, UpgradePointsClampAt1500AndTotalsAt2000) {
    loadGame();
    stats().DamageCurve = line(1);
    entry("KartUp").level = 100;  // 20 x 100 = 2000 points, taken as 1500
    EXPECT_FLOAT_EQ(stats().DamageIncValue(), 1500);
    EXPECT_FLOAT_EQ(stats().KartDamage(), 1500);
    // Gate points come on top of the clamped 1500, so 300 gives 1800, while 900 would make 2400
    // and is held at 2000.
    stats().GateDamageValue = 300;
    EXPECT_FLOAT_EQ(stats().KartDamage(), 1800);
    stats().GateDamageValue = 900;
    EXPECT_FLOAT_EQ(stats().KartDamage(), 2000);
}

// With a single key the curve gives the same value for any points. 3.99 damage is cut down to 3
// rather than rounded, while the rate becomes 1 + 0.5.
TEST_F(EconomyTest, DamageCurveAddsWholeDamageAndRateKeepsItsFraction) {
    loadGame();
    engine::Curve flat;
    flat.keys = {{0, 3.99f, 0, 0}};
    stats().DamageCurve = flat;
    flat.keys = {{0, 0.5f, 0, 0}};
    stats().FireRateCurve = flat;
    EXPECT_FLOAT_EQ(stats().KartDamage(), 3);
    EXPECT_FLOAT_EQ(stats().BulletRate(), 1.5f);
}

TEST_F(EconomyTest, GateGainsAreCappedAndNeverNegative) {
    loadGame();
    // The rows share one running total, so their order matters. 500 adds no more than the 200 a
    // gate may earn, 74 + 200 = 274; the negative value and the lower-case name change nothing,
    // and Rate has a total of its own.
    const struct {
        const char* stat;
        float value;
        float damage, rate;
    } passes[] = {
        {"Damage", 37, 37, 0},   {"Damage", 37, 74, 0},  {"Damage", 500, 274, 0},
        {"Damage", -10, 274, 0}, {"damage", 50, 274, 0}, {"Rate", 20, 274, 20},
    };
    for (const auto& p : passes) {
        stats().SetGateValue(p.stat, p.value);
        EXPECT_FLOAT_EQ(stats().GateDamageValue, p.damage) << p.stat << " " << p.value;
        EXPECT_FLOAT_EQ(stats().GateFireRateValue, p.rate) << p.stat << " " << p.value;
    }
}

TEST_F(EconomyTest, SavedDesignParametersApplyAtTheNextRead) {
    loadGame();
    stats().SetGateValue("Rate", 500);
    EXPECT_FLOAT_EQ(stats().GateFireRateValue, 200);
    saved().setFloat("GateMaxEarn", 1000);
    saved().setFloat("GateMultiplier", 2);
    // The new cap and multiplier count from this call on: 100 x 2 = 200 joins the 200 already
    // earned, which is not worked out again.
    stats().SetGateValue("Rate", 100);
    EXPECT_FLOAT_EQ(stats().GateFireRateValue, 400);
    saved().setFloat("BaseRate", 3);
    EXPECT_FLOAT_EQ(stats().BulletRate(), 3 + stats().FireRateCurve.evaluate(400));
}

TEST_F(EconomyTest, CurveIsHermiteBetweenKeysAndFlatOutside) {
    engine::Curve c;
    c.keys = {{0, 0, 0, 0}, {10, 10, 0, 0}};
    EXPECT_FLOAT_EQ(c.evaluate(-5), 0);
    EXPECT_FLOAT_EQ(c.evaluate(5), 5) << "zero tangents give a smooth step through the middle";
    // A quarter of the way in, the smooth step has covered 0.15625 of the rise, so the value is
    // 1.5625 and lies below the 2.5 of a straight line.
    EXPECT_FLOAT_EQ(c.evaluate(2.5f), 10 * (3 * 0.0625f - 2 * 0.015625f));
    EXPECT_FLOAT_EQ(c.evaluate(50), 10);
    c.keys = {{0, 0, 1, 1}, {10, 10, 1, 1}};
    EXPECT_FLOAT_EQ(c.evaluate(2.5f), 2.5f) << "matching tangents give a straight line";
    EXPECT_FLOAT_EQ(engine::Curve{}.evaluate(3), 0);
}

}  // namespace

namespace {

class CounterTest : public testing_support::GameFixture {};

TEST_F(CounterTest, MoneyCounterAndLevelLabelsShowTheSavedValues) {
    saved().setInt("level", 4);
    saved().setFloat("Currency", 1500);
    loadGame();
    auto& panel = engine.world().createObject("Panel");
    auto& counter =
        engine.world().createObject("MoneyText", &panel.transform()).addComponent<engine::Label>();
    auto& levelLabel = engine.world().createObject("Level").addComponent<engine::Label>();
    auto* currency = game::EX_CurrencyManager::Instance();
    currency->MoneyText = engine::Ref(&counter);
    currency->EarnMoney(500, 1);
    EXPECT_EQ(counter.text, "2K");
    currency->CloseCurrency();
    seconds(0.3f);
    EXPECT_FLOAT_EQ(panel.transform().localPosition().x, 100) << "the counter's panel slides out";

    auto* ui = game::EX_UIManager::Instance();
    ui->levelTxts = {engine::Ref(&levelLabel)};
    ui->SetLevelNumber();
    EXPECT_EQ(levelLabel.text, "RACE 5");
}

// The counter changes its source twice. StartGame switches it to the run's money, including the 20
// picked up earlier, and crediting the saved money switches it back: 1500 + 1500 reads 3K, and a
// later pickup no longer shows.
TEST_F(CounterTest, DuringARunTheCounterStaysAndCountsTheRunsMoneyUntilTheSavedMoneyChanges) {
    saved().setFloat("Currency", 1500);
    loadGame();
    auto& panel = engine.world().createObject("Panel");
    auto& counter =
        engine.world().createObject("MoneyText", &panel.transform()).addComponent<engine::Label>();
    auto* currency = game::EX_CurrencyManager::Instance();
    currency->MoneyText = engine::Ref(&counter);
    currency->InGameMoney = 0;
    currency->EarnInGameMoney(20);
    EXPECT_EQ(counter.text, "") << "before the run the counter shows the saved money only";

    game::EX_GameManager::Instance()->StartGame();
    EXPECT_EQ(counter.text, "20");
    currency->EarnInGameMoney(1480);
    EXPECT_EQ(counter.text, "1.50K");
    seconds(0.3f);
    EXPECT_FLOAT_EQ(panel.transform().localPosition().x, 0) << "the counter stays on screen";

    currency->EarnMoney(1500, 1);
    EXPECT_EQ(counter.text, "3K");
    currency->EarnInGameMoney(25);
    EXPECT_EQ(counter.text, "3K") << "after the credit it shows the saved money again";
}

}  // namespace

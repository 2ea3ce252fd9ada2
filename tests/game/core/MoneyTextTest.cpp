/*
 * Pins the exact text of two money formats: the compact one, which drops the decimals of whole
 * amounts, and the dollar one, which keeps one decimal from a thousand up. No scene is needed,
 * since both formatters are static.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/NumberFormat.h"
#include "game/core/EX_GameManager.h"
#include "game/economy/EX_CurrencyManager.h"

namespace {

using game::EX_CurrencyManager;

class MoneyTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The separator is shared by the whole process, so the old one is kept and put back for
        // the tests that follow.
        previous_ = engine::NumberFormat::decimalSeparator();
        engine::NumberFormat::setDecimalSeparator('.');
    }
    void TearDown() override { engine::NumberFormat::setDecimalSeparator(previous_); }

private:
    char previous_ = '.';
};

TEST_F(MoneyTextTest, CompactNumberText) {
    // The suffix is chosen before rounding: 999999 is 999.999K and prints as 1000K, not 1M. Beyond
    // "ae" the number itself grows, so 5e30 is 5000 times 1e27.
    const std::pair<float, const char*> cases[] = {
        {0, "0"},           {5, "5"},
        {12.5f, "12.50"},   {999, "999"},
        {999.999f, "1000"}, {1000, "1K"},
        {1500, "1.50K"},    {1234567, "1.23M"},
        {999999, "1000K"},  {-1500, "-1500"},
        {2.5e9f, "2.50B"},  {1e12f, "1T"},
        {1e15f, "1aa"},     {3.1e27f, "3.10ae"},
        {5e30f, "5000ae"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(EX_CurrencyManager::MoneyToText(value), text) << "value " << value;
    }
}

TEST_F(MoneyTextTest, CompactTextUsesTheCultureSeparator) {
    engine::NumberFormat::setDecimalSeparator(',');
    EXPECT_EQ(EX_CurrencyManager::MoneyToText(1500), "1,50K");
    EXPECT_EQ(EX_CurrencyManager::MoneyToText(1000), "1K");
    EXPECT_EQ(EX_CurrencyManager::MoneyToText(12.5f), "12,50");
}

TEST_F(MoneyTextTest, NotANumberStopsAtOnce) {
    EXPECT_EQ(EX_CurrencyManager::MoneyToText(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

TEST_F(MoneyTextTest, DollarText) {
    // Below a thousand the fraction is cut, not rounded: 999.5 gives $999.
    const std::pair<float, const char*> cases[] = {
        {999, "$999"},   {999.5f, "$999"},     {1000, "$1.0K"},
        {1234, "$1.2K"}, {999999, "$1000.0K"}, {2500000, "$2.5M"},
        {-0.5f, "$0"},   {1.5e9f, "$1.5B"},    {2e12f, "$2.0T"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(game::EX_GameManager::ReturnMoneyText(value), text) << "value " << value;
    }
    EXPECT_EQ(game::EX_GameManager::ReturnMoneyText(1234, "F2"), "$1.23K");
}

}  // namespace

/*
 * Keeps two sums apart, the run's earnings in memory and the saved money in the settings, and
 * shows either on one counter. countsRunMoney_ decides which one the counter follows: ShowRunMoney
 * turns it to the run's sum, and SetMoney, through which earning and spending saved money both
 * pass, turns it back.
 */
#include "game/economy/EX_CurrencyManager.h"

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/services/Trace.h"
#include "engine/store/Settings.h"
#include "engine/tween/TweenEngine.h"
#include "game/core/MoneyText.h"
#include "game/economy/EX_IncrementalManager.h"
#include "game/services/SoundBank.h"

namespace game {

float EX_CurrencyManager::Money() const {
    return engine::context::settings().getFloat("Currency", 0.0f);
}

void EX_CurrencyManager::SetMoney(float value) {
    engine::context::settings().setFloat("Currency", value);
    countsRunMoney_ = false;
    if (MoneyText) MoneyText->text = MoneyToText(value);
}

float EX_CurrencyManager::IncomeMultiplier() const {
    EX_IncrementalManager* upgrades = EX_IncrementalManager::Instance();
    const Incremental* income = upgrades ? upgrades->FindIncremental("Income") : nullptr;
    if (!income) return 1.0f;
    // With IncreaseAmount 0.1, level 3 gives 1.3, and level 0 leaves earnings as they are.
    return 1.0f + income->IncreaseAmount * static_cast<float>(income->level);
}

void EX_CurrencyManager::Start() {
    ShowCurrency();
    // Writes the stored sum back unchanged, for the refresh of the counter that comes with it.
    SetMoney(Money());
}

void EX_CurrencyManager::EarnInGameMoney(float value) {
    InGameMoney += value;
    engine::Trace::emit("money", {{"in_run", InGameMoney}});
    if (countsRunMoney_) showInGameMoney();
    SoundBank::play(Sound::Money);
}

void EX_CurrencyManager::EarnMoney(float value, float finMultiplier) {
    // With 50 saved and an income multiplier of 1.3, earning 100 at finMultiplier 2 leaves 310.
    SetMoney(Money() + IncomeMultiplier() * value * finMultiplier);
    // More money can make an upgrade card affordable, so the cards are refreshed.
    EX_IncrementalManager::WithInstance(
        [](EX_IncrementalManager& upgrades) { upgrades.SetIncrementalButtons(); });
}

void EX_CurrencyManager::SpendMoney(float value) {
    // The sum is not clamped here; the caller makes sure the money suffices, as BuyIncremental
    // does.
    SetMoney(Money() - value);
}

void EX_CurrencyManager::ShowCurrency() {
    slideCounterTo(0.0f);
}

void EX_CurrencyManager::CloseCurrency() {
    slideCounterTo(100.0f);
}

void EX_CurrencyManager::ShowRunMoney() {
    countsRunMoney_ = true;
    showInGameMoney();
    ShowCurrency();
}

void EX_CurrencyManager::showInGameMoney() {
    if (MoneyText) MoneyText->text = MoneyToText(InGameMoney);
}

void EX_CurrencyManager::slideCounterTo(float x) {
    if (!MoneyText) return;
    engine::Transform* panel = MoneyText->transform().parent();
    if (!panel) return;
    engine::context::tweens()
        .localMoveX(panel->gameObject(), x, 0.25f)
        .setEase(engine::Ease::InBack);
}

std::string EX_CurrencyManager::MoneyToText(float value) {
    return CompactMoneyText(value);
}

void EX_CurrencyManager::reflect(engine::FieldVisitor& v) {
    v.field("InGameMoney", InGameMoney);
    v.field("MoneyText", MoneyText);
}

}  // namespace game

#pragma once

#include <string>

#include "engine/render/ui/Label.h"
#include "game/core/Singleton.h"

namespace game {

// The run's money and the saved money, with the money counter.
class EX_CurrencyManager : public Singleton<EX_CurrencyManager> {
public:
    float InGameMoney = 0;
    // The money counter; its parent panel is what slides in and out.
    engine::Ref<engine::Label> MoneyText;

    // The saved money ("Currency"); setting it saves at once and refreshes the counter.
    float Money() const;
    void SetMoney(float value);
    // 1 + IncreaseAmount x level of the "Income" upgrade.
    float IncomeMultiplier() const;

    void Start() override;
    void EarnInGameMoney(float value);
    void EarnMoney(float value, float finMultiplier);
    void SpendMoney(float value);
    void ShowCurrency();
    void CloseCurrency();
    // From the start of a run the counter stays on screen and counts the run's money, so every
    // pickup lands on a number that grows; the saved money returns with its next change.
    void ShowRunMoney();
    static std::string MoneyToText(float value);

    void reflect(engine::FieldVisitor& v) override;

private:
    void slideCounterTo(float x);
    void showInGameMoney();

    bool countsRunMoney_ = false;
};

}  // namespace game

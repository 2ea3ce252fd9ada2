#include "game/economy/EX_IncrementalManager.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/NumberFormat.h"
#include "engine/platform/Haptics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/UiRect.h"
#include "engine/services/Trace.h"
#include "engine/store/Settings.h"
#include "engine/tween/TweenEngine.h"
#include "game/core/EX_GameManager.h"
#include "game/core/EX_TimeManager.h"
#include "game/economy/EX_CurrencyManager.h"
#include "game/player/KartEvolution.h"
#include "game/player/PlayerController.h"
#include "game/services/SoundBank.h"

namespace game {

namespace {

constexpr int kLastUpgradableKartTier = 13;
// Far past any price money can pay, and far from the end of an int.
constexpr int kMostUpgradeLevel = 1000000;
constexpr float kSlideSeconds = 0.4f;
constexpr float kHiddenRowY = -200.0f;
// On the level-complete strip: the share of its width the cards take, and how far they sit below
// its centre (room for the title).
constexpr float kStripFill = 0.96f;
constexpr float kStripRowDrop = -24.0f;
// A refused card shakes this far either side (its parent's units), this often, for this long.
constexpr float kRefusalShakeWidth = 14.0f;
constexpr int kRefusalShakeVibrato = 18;
constexpr float kRefusalShakeSeconds = 0.3f;
const engine::Color kKartXPTextColor{0.0f, 1.0f, 0.0f, 1.0f};

PlayerController* kart() {
    EX_GameManager* game = EX_GameManager::Instance();
    return game ? game->player.get() : nullptr;
}

float money() {
    const EX_CurrencyManager* currency = EX_CurrencyManager::Instance();
    return currency ? currency->Money() : 0.0f;
}

void show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (object) object->setActive(visible);
}

// The kart card sells saved XP: its tier is that of the saved XP, never of what a run has added
// in memory, and it can be read before the kart has started.
float savedKartXP() {
    return engine::context::settings().getFloat("CurrentKartXP", 0.0f);
}

}  // namespace

void EX_IncrementalManager::Start() {
    LoadIncrementals();
    bindButtons();
    // The cards read right from the first frame; the refresh after 0.1 s follows the kart and the
    // money once every manager has started.
    SetIncrementalButtons();
    ShowIncrementalButtons();
}

void EX_IncrementalManager::LoadIncrementals() {
    engine::Settings& saved = engine::context::settings();
    for (Incremental& inc : IncrementalList) {
        inc.level = saved.getInt(inc.LevelKey(), 0);
        inc.currentCost = saved.getFloat(inc.CostKey(), inc.baseCost);
        if (inc.level < 0 || inc.level > kMostUpgradeLevel) {
            // Only a hand edit stores such a level; the caption and the next purchase would
            // count past the end of an int with it.
            engine::Log::warning("Saved level " + std::to_string(inc.level) + " of upgrade " +
                                 inc.ID + " is out of range; " + std::to_string(kMostUpgradeLevel) +
                                 " at most is used");
            inc.level = std::clamp(inc.level, 0, kMostUpgradeLevel);
        }
    }
    engine::Ref<EX_IncrementalManager> self(this);
    EX_TimeManager::After(0.1f, [self] {
        if (self) self->SetIncrementalButtons();
    });
}

// Each card's buy button buys, its reward button buys for free, and its overlay only buzzes.
void EX_IncrementalManager::bindButtons() {
    const auto bind = [](const engine::Ref<engine::GameObject>& object,
                         engine::Button::Listener listener) {
        engine::Button* button = object ? object->getComponent<engine::Button>() : nullptr;
        if (button) button->addListener(std::move(listener));
    };
    const engine::Ref<EX_IncrementalManager> self(this);
    for (std::size_t i = 0; i < IncrementalList.size(); ++i) {
        const Incremental& inc = IncrementalList[i];
        bind(inc.EnabledBtn, [self, i] {
            if (self && i < self->IncrementalList.size())
                self->BuyIncremental(self->IncrementalList[i].ID);
        });
        bind(inc.RwBtn, [self, i] {
            if (self && i < self->IncrementalList.size())
                self->BuyIncrementalRW(self->IncrementalList[i].ID);
        });
        bind(inc.DisableBtn, [self, i] {
            if (self && i < self->IncrementalList.size()) self->refuse(self->IncrementalList[i]);
        });
    }
}

EX_IncrementalManager::Incremental* EX_IncrementalManager::FindIncremental(std::string_view ID) {
    for (Incremental& inc : IncrementalList) {
        if (inc.ID == ID) return &inc;
    }
    return nullptr;
}

float EX_IncrementalManager::FindNextCost(const Incremental& inc) {
    // The product wraps as a 32-bit integer, as the stored prices were computed.
    const auto level = static_cast<std::uint32_t>(inc.level);
    const auto product = static_cast<std::int32_t>(level * (level + 1u));
    const float levelF = static_cast<float>(inc.level);
    return inc.baseCost + inc.increment * levelF +
           inc.expoRatio * (static_cast<float>(product) / 2.0f);
}

bool EX_IncrementalManager::AtMax(const Incremental& inc) {
    if (inc.level >= kMostUpgradeLevel) return true;
    const PlayerController* player = kart();
    return inc.ID == "KartUp" && player &&
           KartEvolution::of(savedKartXP(), player->XPReqList).level > kLastUpgradableKartTier;
}

bool EX_IncrementalManager::Affordable(const Incremental& inc) {
    return money() >= inc.currentCost;
}

void EX_IncrementalManager::SetIncrementalButtons() {
    const bool offerRewards = engine::context::settings().getInt("ShowRw", 0) == 1;
    for (const Incremental& inc : IncrementalList) {
        if (inc.LevelText) inc.LevelText->text = "Lv " + std::to_string(inc.level + 1);
        if (inc.CostText) inc.CostText->text = EX_CurrencyManager::MoneyToText(inc.currentCost);
        if (AtMax(inc)) {
            // Nothing left to offer: no price, no overlay, no free level.
            if (inc.LevelText) inc.LevelText->text = "MAX";
            if (inc.CostText) inc.CostText->gameObject().setActive(false);
            show(inc.MoneyIcon, false);
            show(inc.RwBtn, false);
            show(inc.DisableBtn, false);
            continue;
        }
        const bool affordable = Affordable(inc);
        show(inc.RwBtn, !affordable && offerRewards);
        show(inc.DisableBtn, !affordable);
        if (inc.CostText)
            inc.CostText->color = affordable ? EnabledCostTextColor : DisabledCostTextColor;
    }
}

void EX_IncrementalManager::BuyIncremental(std::string_view ID) {
    Incremental* inc = FindIncremental(ID);
    if (!inc) {
        engine::Log::warning("No upgrade '" + std::string(ID) + "' to buy");
        return;
    }
    if (!selling(*inc)) return;
    // The overlay hides an unaffordable card, but a press can come before the first refresh or
    // from a script; money never goes below zero for it.
    if (!Affordable(*inc)) {
        engine::Log::warning("Cannot buy " + inc->ID + ": the price " +
                             EX_CurrencyManager::MoneyToText(inc->currentCost) +
                             " is more than the money " + EX_CurrencyManager::MoneyToText(money()));
        return;
    }
    purchase(*inc, true);
}

void EX_IncrementalManager::BuyIncrementalRW(std::string_view ID) {
    Incremental* inc = FindIncremental(ID);
    if (!inc) {
        engine::Log::warning("No upgrade '" + std::string(ID) + "' to grant");
        return;
    }
    if (!selling(*inc)) return;
    purchase(*inc, false);
}

bool EX_IncrementalManager::selling(const Incremental& inc) const {
    // The cards slide out for 0.4 s after Start; a press meanwhile buys nothing.
    if (!open_) {
        engine::Log::warning("Cannot buy " + inc.ID + ": the shop closed when the run started");
        return false;
    }
    return !AtMax(inc);
}

void EX_IncrementalManager::purchase(Incremental& inc, bool pay) {
    const float price = pay ? inc.currentCost : 0.0f;
    {
        // The money, the level, the next price and the kart's XP are stored together or not at
        // all, so that no kill between them loses a purchase or half of one.
        const engine::Settings::Group purchaseGroup(engine::context::settings());
        // Nothing is bought that is not paid for.
        const auto spend = [price](EX_CurrencyManager& currency) { currency.SpendMoney(price); };
        if (pay && !EX_CurrencyManager::WithInstance(spend)) return;
        ++inc.level;
        engine::context::settings().setInt(inc.LevelKey(), inc.level);
        inc.currentCost = FindNextCost(inc);
        engine::context::settings().setFloat(inc.CostKey(), inc.currentCost);
        if (inc.ID == "KartUp") giveKartXP();
    }
    pulse(inc);
    engine::context::haptics().playPreset(engine::HapticPreset::MediumImpact);
    engine::Trace::emit("purchase",
                        {{"id", std::string_view(inc.ID)}, {"level", inc.level}, {"price", price}});
    if (inc.hasEvolve) CheckEvolve(inc);
    if (inc.ID == "Bullet") refreshStartOrbs();
    SetIncrementalButtons();
}

engine::GameObject* EX_IncrementalManager::cardOf(const Incremental& inc) {
    engine::GameObject* button = inc.EnabledBtn.get();
    engine::Transform* card = button ? button->transform().parent() : nullptr;
    return card ? &card->gameObject() : nullptr;
}

void EX_IncrementalManager::pulse(const Incremental& inc) {
    engine::GameObject* card = cardOf(inc);
    if (!card) return;
    engine::TweenEngine& tweens = engine::context::tweens();
    tweens.complete(*card);
    tweens.scale(*card, 0.015f, 0.1f).setRelative().setLoops(2, engine::LoopType::Yoyo);
}

// A kart upgrade also hands the kart a fifth of what its saved tier needs. After a run the kart
// keeps the XP the run added on top of the saved XP, so it never drops to a lower model.
void EX_IncrementalManager::giveKartXP() {
    PlayerController* player = kart();
    if (!player) return;
    const float savedXP = savedKartXP();
    const float gain = KartEvolution::upgradeGain(savedXP, player->XPReqList);
    if (gain <= 0.0f) return;
    if (KartEvolution::of(savedXP, player->XPReqList).fill < 0.75f)
        player->SpawnText("+" + engine::NumberFormat::general(gain) + "XP", kKartXPTextColor);
    const float fromRun = std::max(0.0f, player->CurrentKartXP - savedXP);
    engine::Settings& saved = engine::context::settings();
    saved.setFloat("CurrentKartXP", savedXP + gain);
    player->CurrentKartXP = savedKartXP() + fromRun;
    player->SetKart(false);
    if (EX_GameManager* game = EX_GameManager::Instance()) game->SetProgressBar();
}

void EX_IncrementalManager::refreshStartOrbs() {
    PlayerController* player = kart();
    if (!player) return;
    player->SetStartOrbs();
    engine::GameObject* burst = player->BulletEvolveParticle.get();
    if (auto* system = burst ? burst->getComponent<engine::ParticleSystem>() : nullptr)
        system->play();
}

void EX_IncrementalManager::CheckEvolve(const Incremental& inc) {
    const bool onStep = inc.level == 0 || (inc.evolveRate != 0 && inc.level % inc.evolveRate == 0);
    if (onStep && inc.ID == "Income") engine::Log::info("Evolve");
}

void EX_IncrementalManager::DisabledHaptic() {
    engine::context::haptics().playConstant(0.2f, 0.25f, 0.2f);
}

// A press on a card the money does not reach: the buzz, a shake of the card from side to side and
// a short refusal, so that the answer is seen and heard as well as felt.
void EX_IncrementalManager::refuse(const Incremental& inc) {
    DisabledHaptic();
    if (engine::GameObject* card = cardOf(inc)) {
        engine::TweenEngine& tweens = engine::context::tweens();
        tweens.complete(*card);
        tweens.shakePosition(*card, kRefusalShakeSeconds, {kRefusalShakeWidth, 0.0f, 0.0f},
                             kRefusalShakeVibrato, 0.0f);
    }
    SoundBank::play(Sound::Refuse);
}

void EX_IncrementalManager::ShowIncrementalButtons() {
    if (!IncrementalButtons) return;
    engine::context::tweens()
        .moveY(*IncrementalButtons, 0.0f, kSlideSeconds)
        .setEase(engine::Ease::OutBack);
}

void EX_IncrementalManager::CloseIncrementalButtons() {
    open_ = false;
    if (!IncrementalButtons) return;
    const engine::Ref<engine::GameObject> row = IncrementalButtons;
    engine::context::tweens()
        .moveY(*row, kHiddenRowY, kSlideSeconds)
        .setEase(engine::Ease::InBack)
        .onComplete([row] {
            if (row) row->setActive(false);
        });
}

void EX_IncrementalManager::ShowIncrementalButtonsOn(engine::GameObject& strip) {
    engine::GameObject* row = IncrementalButtons.get();
    const engine::UiRect* rowRect = row ? row->getComponent<engine::UiRect>() : nullptr;
    const engine::UiRect* stripRect = strip.getComponent<engine::UiRect>();
    if (!rowRect || !stripRect || rowRect->size.x <= 0.0f) return;
    engine::context::tweens().kill(*row);
    row->transform().setParent(&strip.transform(), false);
    // The strip's title keeps the top; the cards fill the width below it.
    const float fit = kStripFill * stripRect->size.x / rowRect->size.x;
    row->transform().setLocalScale({fit, fit, 1.0f});
    row->transform().setLocalPosition({0.0f, kStripRowDrop, 0.0f});
    row->setActive(true);
    open_ = true;
    SetIncrementalButtons();
}

void EX_IncrementalManager::reflect(engine::FieldVisitor& v) {
    v.field("IncrementalButtons", IncrementalButtons);
    v.field("IncrementalList", IncrementalList);
    v.field("EnabledCostTextColor", EnabledCostTextColor);
    v.field("DisabledCostTextColor", DisabledCostTextColor);
}

}  // namespace game

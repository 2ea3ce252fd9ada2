#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/Singleton.h"
#include "game/economy/Incremental.h"

namespace game {

// Holds the permanent upgrades, loads their levels and prices, finds them by ID, and runs the
// upgrade shop: the row of cards, their captions and overlays, and the purchases.
class EX_IncrementalManager : public Singleton<EX_IncrementalManager> {
public:
    using Incremental = game::Incremental;

    engine::Ref<engine::GameObject> IncrementalButtons;
    std::vector<Incremental> IncrementalList;
    engine::Color EnabledCostTextColor{1.0f};
    engine::Color DisabledCostTextColor{0.6f, 0.6f, 0.6f, 1.0f};

    void Start() override;
    void LoadIncrementals();
    // The first entry with exactly this ID, or null.
    Incremental* FindIncremental(std::string_view ID);
    // baseCost + increment * L + expoRatio * (L * (L + 1) / 2), L = the entry's level.
    static float FindNextCost(const Incremental& inc);

    // Refreshes every card: level and price captions, price colour, overlay and reward button.
    void SetIncrementalButtons();
    // Pays the price and buys one level; refused when the money does not reach the price.
    void BuyIncremental(std::string_view ID);
    // The same purchase, free of charge.
    void BuyIncrementalRW(std::string_view ID);
    void CheckEvolve(const Incremental& inc);
    void DisabledHaptic();
    void ShowIncrementalButtons();
    void CloseIncrementalButtons();
    // Brings the row of cards back onto `strip` (the level-complete panel's), fitted to its width,
    // so the money a run has just earned can be spent at once; the next scene load puts the row
    // back where it was authored.
    void ShowIncrementalButtonsOn(engine::GameObject& strip);

    // The saved XP is past the kart's last upgradable tier: the kart card shows MAX and sells
    // nothing.
    static bool AtMax(const Incremental& inc);
    static bool Affordable(const Incremental& inc);

    void reflect(engine::FieldVisitor& v) override;

private:
    void bindButtons();
    // False, with a log line when the shop is closed, for a card that sells nothing now.
    bool selling(const Incremental& inc) const;
    void purchase(Incremental& inc, bool pay);
    static engine::GameObject* cardOf(const Incremental& inc);
    static void pulse(const Incremental& inc);
    void refuse(const Incremental& inc);
    static void giveKartXP();
    static void refreshStartOrbs();

    // From the scene's start until the run starts, and again on the level-complete panel.
    bool open_ = true;
};

}  // namespace game

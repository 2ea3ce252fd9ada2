#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/Singleton.h"
#include "game/economy/Incremental.h"

namespace game {

// Holds the permanent upgrades, loads their levels and prices, and finds them by ID.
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

    void SetIncrementalButtons();
    void ShowIncrementalButtons();
    void CloseIncrementalButtons();

    void reflect(engine::FieldVisitor& v) override;
};

}  // namespace game

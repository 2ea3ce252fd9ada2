#include "game/economy/EX_IncrementalManager.h"

#include <cstdint>

#include "engine/core/FieldVisitor.h"
#include "game/core/EX_TimeManager.h"

namespace game {

void EX_IncrementalManager::Start() {
    LoadIncrementals();
    ShowIncrementalButtons();
}

void EX_IncrementalManager::LoadIncrementals() {
    engine::Settings& saved = engine::Engine::current().settings();
    for (Incremental& inc : IncrementalList) {
        inc.level = saved.getInt(inc.LevelKey(), 0);
        inc.currentCost = saved.getFloat(inc.CostKey(), inc.baseCost);
    }
    engine::Ref<EX_IncrementalManager> self(this);
    EX_TimeManager::After(0.1f, [self] {
        if (self) self->SetIncrementalButtons();
    });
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

// The upgrade row is the shop's; until it exists these keep the run flow going.
void EX_IncrementalManager::SetIncrementalButtons() {}
void EX_IncrementalManager::ShowIncrementalButtons() {}
void EX_IncrementalManager::CloseIncrementalButtons() {}

void EX_IncrementalManager::reflect(engine::FieldVisitor& v) {
    v.field("IncrementalButtons", IncrementalButtons);
    v.field("IncrementalList", IncrementalList);
    v.field("EnabledCostTextColor", EnabledCostTextColor);
    v.field("DisabledCostTextColor", DisabledCostTextColor);
}

}  // namespace game

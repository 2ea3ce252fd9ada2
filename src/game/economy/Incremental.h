#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/ui/Label.h"

namespace game {

// One permanent upgrade: its purchase count, the price of the next purchase and how that price
// grows.
struct Incremental {
    std::string ID;
    int level = 0;
    float baseCost = 0;
    float currentCost = 0;
    float expoRatio = 0;
    float increment = 0;
    engine::Ref<engine::GameObject> EnabledBtn;
    engine::Ref<engine::GameObject> DisableBtn;
    engine::Ref<engine::GameObject> RwBtn;
    engine::Ref<engine::Label> LevelText;
    engine::Ref<engine::Label> CostText;
    engine::Ref<engine::GameObject> MoneyIcon;
    float IncreaseAmount = 0;
    bool hasEvolve = false;
    int evolveRate = 0;

    std::string LevelKey() const { return "Inc" + ID + "Level"; }
    std::string CostKey() const { return "Inc" + ID + "Cost"; }
    void reflect(engine::FieldVisitor& v);
};

}  // namespace game

/*
 * Hands every field of an upgrade to the visitor under the field's own name; the LevelKey and
 * CostKey strings are absent because they are built from ID whenever they are asked for.
 */
#include "game/economy/Incremental.h"

#include "engine/core/FieldVisitor.h"

namespace game {

void Incremental::reflect(engine::FieldVisitor& v) {
    v.field("ID", ID);
    v.field("level", level);
    v.field("baseCost", baseCost);
    v.field("currentCost", currentCost);
    v.field("expoRatio", expoRatio);
    v.field("increment", increment);
    v.field("EnabledBtn", EnabledBtn);
    v.field("DisableBtn", DisableBtn);
    v.field("RwBtn", RwBtn);
    v.field("LevelText", LevelText);
    v.field("CostText", CostText);
    v.field("MoneyIcon", MoneyIcon);
    v.field("IncreaseAmount", IncreaseAmount);
    v.field("hasEvolve", hasEvolve);
    v.field("evolveRate", evolveRate);
}

}  // namespace game

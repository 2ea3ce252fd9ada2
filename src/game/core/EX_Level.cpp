/*
 * Copies the level's layout template into the current world when asked, and does nothing while no
 * template is set.
 */
#include "game/core/EX_Level.h"

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/World.h"

namespace game {

void EX_Level::InitiliazeLevel() {
    if (!LevelPrefab) return;
    engine::context::world().instantiate(*LevelPrefab);
}

void EX_Level::reflect(engine::FieldVisitor& v) {
    v.field("LevelPrefab", LevelPrefab);
}

}  // namespace game

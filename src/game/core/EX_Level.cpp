#include "game/core/EX_Level.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"

namespace game {

void EX_Level::InitiliazeLevel() {
    if (!LevelPrefab) return;
    engine::Engine::current().world().instantiate(*LevelPrefab);
}

void EX_Level::reflect(engine::FieldVisitor& v) {
    v.field("LevelPrefab", LevelPrefab);
}

}  // namespace game

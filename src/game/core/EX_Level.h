#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/Level.h"

namespace game {

// The game's level asset: the template of the whole layout.
class EX_Level : public Level {
public:
    engine::Ref<engine::GameObject> LevelPrefab;

    // Copies the layout into the scene at its own authored placement, with no parent.
    void InitiliazeLevel() override;
    void reflect(engine::FieldVisitor& v) override;
};

}  // namespace game

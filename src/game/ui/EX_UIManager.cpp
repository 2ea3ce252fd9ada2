/*
 * Hands five widget references, all inherited from the generic manager, to a field visitor under
 * their member names.
 */
#include "game/ui/EX_UIManager.h"

#include "engine/core/FieldVisitor.h"

namespace game {

void EX_UIManager::reflect(engine::FieldVisitor& v) {
    v.field("gameOverPanel", gameOverPanel);
    v.field("levelCompletePanel", levelCompletePanel);
    v.field("confetti", confetti);
    v.field("playUi", playUi);
    v.field("levelTxts", levelTxts);
}

}  // namespace game

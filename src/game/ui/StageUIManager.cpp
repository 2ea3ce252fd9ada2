/*
 * Builds a row of numbered indicators under its own transform and swaps their sprites as the
 * stages go by. The stage count is read from the game manager once, when the row is built.
 * NextStage then advances stageNumber, and Finish marks the last indicator. Sprite changes all
 * pass through showSprite, which ignores an index outside the row, so an empty row needs no check
 * in NextStage.
 */
#include "game/ui/StageUIManager.h"

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/World.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/Label.h"
#include "game/core/EX_GameManager.h"

namespace game {

void StageUIManager::StartStageUIManager() {
    const EX_GameManager* game = EX_GameManager::Instance();
    stageCount = game ? game->stageCount : 0;
    if (stageCount <= 0) return;
    if (!stageIndicatorPrefab) {
        engine::Log::warning(
            "StageUIManager has no stageIndicatorPrefab; the stage row stays empty");
        return;
    }
    engine::World& world = engine::context::world();
    for (int i = 0; i < stageCount; ++i) {
        engine::GameObject& indicator = world.instantiate(*stageIndicatorPrefab, &transform());
        engine::Vec3 at = indicator.transform().localPosition();
        at.x += static_cast<float>(kSpacing * i);
        indicator.transform().setLocalPosition(at);
        const engine::Transform* first = indicator.transform().child(0);
        auto* label = first ? first->gameObject().getComponent<engine::Label>() : nullptr;
        if (label) label->text = std::to_string(i + 1);
        stageInds.emplace_back(&indicator);
    }
    // Centres the row on the container's authored place.
    engine::Vec3 at = transform().localPosition();
    // Half the distance from the first indicator to the last: with a spacing of 30, four stages
    // span 90 pixels and the shift is 15 * 4 - 15 = 45.
    at.x -= static_cast<float>(kSpacing / 2 * stageCount - kSpacing / 2);
    transform().setLocalPosition(at);
    showSprite(0, currentSprite);
}

void StageUIManager::NextStage() {
    showSprite(static_cast<std::size_t>(stageNumber), completedSprite);
    // On the last stage this index lies past the row and nothing changes.
    showSprite(static_cast<std::size_t>(stageNumber) + 1, currentSprite);
    stageNumber += 1;
}

void StageUIManager::Finish() {
    if (!stageInds.empty()) showSprite(stageInds.size() - 1, completedSprite);
}

void StageUIManager::showSprite(std::size_t index, const std::string& sprite) const {
    if (index >= stageInds.size() || !stageInds[index]) return;
    if (auto* image = stageInds[index]->getComponent<engine::Image>()) image->sprite = sprite;
}

void StageUIManager::reflect(engine::FieldVisitor& v) {
    v.field("stageIndicatorPrefab", stageIndicatorPrefab);
    v.field("completedSprite", completedSprite);
    v.field("currentSprite", currentSprite);
}

}  // namespace game

#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace game {

// The row of numbered stage indicators: the stage under way shows `currentSprite`, finished
// stages `completedSprite`. It sits on the row's container and builds the row when it starts.
class StageUIManager : public Singleton<StageUIManager> {
public:
    // Indicators stand this many reference pixels apart.
    static constexpr int kSpacing = 30;

    engine::Ref<engine::GameObject> stageIndicatorPrefab;
    std::string completedSprite;
    std::string currentSprite;

    void Start() override { StartStageUIManager(); }

    void StartStageUIManager();
    void NextStage();
    void Finish();

    const std::vector<engine::Ref<engine::GameObject>>& Indicators() const { return stageInds; }

    void reflect(engine::FieldVisitor& v) override;

private:
    void showSprite(std::size_t index, const std::string& sprite) const;

    int stageCount = 0;
    int stageNumber = 0;
    std::vector<engine::Ref<engine::GameObject>> stageInds;
};

}  // namespace game

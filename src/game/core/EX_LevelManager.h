#pragma once

#include <string>
#include <vector>

#include "game/core/EX_Level.h"
#include "game/core/LevelManager.h"

namespace game {

// Chooses this run's level from the saved level number and builds its layout at scene load.
class EX_LevelManager : public LevelManager<EX_LevelManager, EX_Level> {
public:
    int currentLevelNumber = 0;
    int levelCount = 0;

    // Level setup: runs when the scene loads, before any start step.
    void Awake() override;
    void LevelCompleted() {}
    // The level name built this run ("" before the setup).
    const std::string& BuiltLevelName() const { return builtLevelName_; }

    static std::vector<std::string> SplitLevelNames(const std::string& list);

private:
    std::shared_ptr<EX_Level> loadLevelAsset(const std::string& name) const;

    std::string levelsurl = "Levels/Level_";
    std::string builtLevelName_;
    // The level being built, while it is: a level manager inside it would build it again without
    // end.
    static const std::string* levelBeingBuilt_;
};

}  // namespace game

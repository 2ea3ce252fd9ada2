/*
 * Picks one name from a comma-separated list by the saved level number, loads that level's asset
 * and has it copy its layout into the world. Awake runs the steps in order: bring the number into
 * range, split the list, choose the name, load, build. While the build runs, a static pointer
 * names the level, so a level manager waking inside the layout finds it set and stops.
 */
#include "game/core/EX_LevelManager.h"

#include <limits>

#include "engine/core/AssetLoader.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/services/Trace.h"
#include "engine/store/Settings.h"
#include "game/economy/DPManager.h"

namespace game {

namespace {
constexpr int kHighestLevelNumber = std::numeric_limits<int>::max() - 1;
}  // namespace

const std::string* EX_LevelManager::levelBeingBuilt_ = nullptr;

std::vector<std::string> EX_LevelManager::SplitLevelNames(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        // With no comma left, the count runs past the end and substr takes the rest. So "a,,b"
        // gives "a", "" and "b", and an empty list still gives one empty name, which keeps
        // levelCount at 1 or more.
        names.push_back(list.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return names;
}

void EX_LevelManager::Awake() {
    if (levelBeingBuilt_) {
        engine::Log::error(*levelBeingBuilt_ + ": object '" + gameObject().name() +
                           "' carries a level manager, which a level cannot; it stays idle");
        return;
    }
    currentLevelNumber = engine::context::settings().getInt("level", 0);
    if (currentLevelNumber < 0) {
        engine::Log::warning("Saved level number " + std::to_string(currentLevelNumber) +
                             " is negative; playing level 1");
        currentLevelNumber = 0;
    } else if (currentLevelNumber > kHighestLevelNumber) {
        // A damaged save: the shown, reported and next saved numbers (this one + 1) must fit.
        engine::Log::warning("Saved level number " + std::to_string(currentLevelNumber) +
                             " is past the last one; playing number " +
                             std::to_string(kHighestLevelNumber));
        currentLevelNumber = kHighestLevelNumber;
    }
    const DPManager* parameters = DPManager::Instance();
    if (!parameters) return;  // past the quit no level is built
    const std::vector<std::string> names = SplitLevelNames(parameters->levels());
    levels.clear();
    levelCount = static_cast<int>(names.size());
    engine::context::time().setTimeScale(1.0f);

    int index = currentLevelNumber;
    // With 5 names, number 4 takes the last one and number 5 gets a random pick. Only the index
    // changes; currentLevelNumber keeps counting.
    if (index >= levelCount) index = engine::context::random().range(0, levelCount);
    builtLevelName_ = names[static_cast<std::size_t>(index)];
    const std::string path = levelsurl + builtLevelName_;
    // Points at a local string, so it must be null again before Awake returns.
    levelBeingBuilt_ = &path;
    levels.push_back(loadLevelAsset(builtLevelName_));

    engine::Trace::emit("scene", {{"name", std::string_view(engine::context::sceneName())},
                                  {"level", std::string_view(builtLevelName_)},
                                  {"number", currentLevelNumber + 1}});
    // The catalogue holds just the chosen asset, so its index is 0 whatever its place in the name
    // list.
    if (EX_Level* level = LoadLevel(0)) level->InitiliazeLevel();
    levelBeingBuilt_ = nullptr;
}

std::shared_ptr<EX_Level> EX_LevelManager::loadLevelAsset(const std::string& name) const {
    auto level = std::make_shared<EX_Level>();
    engine::AssetLoader* assets = engine::context::assets();
    const std::string path = levelsurl + name;
    if (!assets) {
        engine::Log::error("No resources attached: level '" + path + "' stays empty");
    } else if (!assets->loadInto(path, *level)) {
        engine::Log::error("Level '" + path + "' could not be loaded; the level stays empty");
        // With no template, InitiliazeLevel returns at once.
        level->LevelPrefab.reset();
    }
    return level;
}

}  // namespace game

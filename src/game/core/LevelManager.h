/*
 * Keeps a list of level assets and remembers the one loaded last. The random, restart and next
 * loaders go through the virtual LoadLevel, which checks the index and records the choice, so an
 * override of it changes them too.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/services/Log.h"
#include "game/core/Singleton.h"

namespace game {

// The reusable level catalogue: a list of level assets and the one chosen for this run.
template <class TBase, class TLevel>
class LevelManager : public Singleton<TBase> {
public:
    std::vector<std::shared_ptr<TLevel>> levels;

    virtual TLevel* LoadLevel(int index) {
        // A bad index leaves the previous choice in place.
        if (index < 0 || index >= LevelCount()) {
            engine::Log::error("Invalid Level Index");
            return nullptr;
        }
        _currentLevelIndex = index;
        // Not an owner: the pointer is valid only while a shared_ptr, such as the one in `levels`,
        // holds the asset.
        _currentLevel = levels[static_cast<std::size_t>(index)].get();
        return _currentLevel;
    }

    int LevelCount() const { return static_cast<int>(levels.size()); }
    TLevel* LoadRandomLevel() {
        return LoadLevel(engine::context::random().range(0, LevelCount()));
    }
    TLevel* RestartLevel() { return LoadLevel(_currentLevelIndex); }
    TLevel* NextLevel() {
        // With 3 levels, index 2 fails 2 + 1 < 3 and the list starts over at 0.
        if (_currentLevelIndex + 1 < LevelCount()) return LoadLevel(_currentLevelIndex + 1);
        engine::Log::warning("End Of Level Count");
        return LoadLevel(0);
    }
    TLevel* CurrentLevel() const {
        if (!_currentLevel) engine::Log::error("Level is null");
        return _currentLevel;
    }
    int CurrentLevelIndex() const { return _currentLevelIndex; }

private:
    TLevel* _currentLevel = nullptr;
    int _currentLevelIndex = 0;
};

}  // namespace game

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/SceneLoader.h"
#include "engine/services/Log.h"
#include "game/player/KartFixture.h"
#include "game/track/FinWall.h"
#include "game/track/LevelEnd.h"
#include "support/EngineFixture.h"
#include "support/GameFixture.h"

namespace testing_support {

// A scene of the managers the finish road reads and the shipped LevelEnd template at z = 100 (its
// road pieces, walls and end piece come from the resources too). Nothing drives on it.
class FinishRoadFixture : public EngineFixture<> {
protected:
    static constexpr float kLevelEndZ = 100.0f;

    FinishRoadFixture();

    // Builds the scene without running a frame: the level end has not laid its road yet.
    void load() { engine.loadScene("Game"); }
    // Builds the scene and runs the frames in which the road is laid and its walls start.
    void build() {
        load();
        frames(2);
    }
    void frames(int count);
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    game::LevelEnd& levelEnd() { return *levelEnd_; }
    // The pieces the build placed, in the order it placed them.
    std::vector<engine::GameObject*> pieces() const;
    static std::vector<game::FinWall*> wallsOf(const engine::GameObject& piece);

    FakeAssets assets;
    RecordedTrace trace;

private:
    engine::Ref<game::LevelEnd> levelEnd_;
};

}  // namespace testing_support

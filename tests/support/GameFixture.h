#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/Engine.h"
#include "engine/services/Log.h"
#include "support/EngineFixture.h"

namespace testing_support {

// Serves level descriptors from memory and remembers which paths were asked for.
class FakeAssets final : public engine::AssetLoader {
public:
    bool loadAsset(const std::string& resourcePath,
                   const std::function<void(engine::FieldVisitor&)>&) override {
        requested.push_back(resourcePath);
        return available.count(resourcePath) > 0;
    }
    std::vector<std::string> requested;
    std::map<std::string, bool> available;
};

// An engine with the game's components and a small game scene built in code: the managers of the
// run, a camera, the stand-in kart and the four upgrade entries.
class GameFixture : public EngineFixture<> {
protected:
    GameFixture();

    // Loads the game scene and runs its first frame (start steps).
    void loadGame();
    void frames(int count);
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    engine::Settings& saved() { return engine.settings(); }
    engine::RecordingAnalytics& analytics();

    // Leaves the DPManager out of the scene.
    bool withDPManager = true;
    // Adds a test's own objects to every load of the scene.
    std::function<void(engine::World&)> extraObjects;
    FakeAssets assets;
};

}  // namespace testing_support

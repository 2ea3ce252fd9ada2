#pragma once

#include <filesystem>
#include <string>

#include "FuzzFiles.h"
#include "engine/Engine.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "game/GameComponents.h"

namespace fuzz {

// Links every shipped resource file into the scratch directory, so that an input written there
// takes the place of one file while the rest of the game stays as shipped.
inline void linkShippedResources() {
    namespace fs = std::filesystem;
    const fs::path shipped = engine::Resources().root();
    for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
        if (!entry.is_regular_file()) continue;
        const fs::path link = scratchDirectory() / fs::relative(entry.path(), shipped);
        fs::create_directories(link.parent_path());
        std::error_code exists;
        fs::create_symlink(entry.path(), link, exists);
    }
}

// Loads the scene from the scratch directory in a fresh engine and plays a few frames.
inline void playScene(const std::string& scene) {
    static const bool ready = [] {
        engine::registerEngineComponents();
        game::registerGameComponents();
        linkShippedResources();
        return true;
    }();
    (void)ready;
    engine::SceneLoader loader;
    loader.resources().setRoot(scratchDirectory().string());
    engine::Engine engine(1);
    engine.setAssetLoader(&loader);
    engine.setSceneBuilder(engine::makeSceneBuilder(loader));
    engine.loadScene(scene);
    for (int frame = 0; frame < 3; ++frame) engine.frame(1.0f / 60.0f);
}

}  // namespace fuzz

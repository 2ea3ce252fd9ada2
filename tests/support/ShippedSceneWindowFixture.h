#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/AppIdentity.h"
#include "engine/Engine.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/ui/UiPainter.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "support/WindowFixture.h"

namespace testing_support {

// The shipped game's scenes built into an engine whose frames the window shows, with a screen of
// the window's size.
template <int Width, int Height>
class ShippedSceneWindowFixture : public WindowFixture<Width, Height> {
protected:
    explicit ShippedSceneWindowFixture(std::uint64_t seed) : engine(seed) {}

    void SetUp() override {
        WindowFixture<Width, Height>::SetUp();
        if (this->HasFatalFailure()) return;
        engine::Log::setConsoleEnabled(false);
        engine::registerEngineComponents();
        game::registerGameComponents();
        engine.setAssetLoader(&loader);
        engine.setSceneBuilder(engine::makeSceneBuilder(loader));
        engine.input().setScreenSize(Width, Height);
    }
    void TearDown() override { engine::Log::setConsoleEnabled(true); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.frame(1.0f / 60.0f);
    }
    // Draws the frame (the kart pictures first, once a scene has them) and writes it as a PNG,
    // kept in ORBKART_SCREENSHOT_DIR when that is set; returns the file's path.
    std::string capture(const std::string& name) {
        const char* dir = std::getenv("ORBKART_SCREENSHOT_DIR");
        const std::string path = (dir ? std::string(dir) + "/" : ::testing::TempDir()) + name +
                                 "_" + std::to_string(getpid()) + ".png";
        const engine::Vec2 size = this->window->drawableSize();
        this->renderer->renderModelPictures(this->scene);
        this->renderer->render(this->scene.paint(size), size, &painter().paint());
        EXPECT_TRUE(this->renderer->saveScreenshot(path)) << path;
        this->window->present(this->engine.time().targetFrameRate());
        return path;
    }
    static engine::UiPainter& painter() {
        static engine::UiPainter shared(app::kRegularFont, app::kBoldFont);
        return shared;
    }

    engine::SceneLoader loader;
    engine::Engine engine;
};

}  // namespace testing_support

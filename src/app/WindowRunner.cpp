#include "app/WindowRunner.h"

#include <cstdio>

#include "app/GameSession.h"
#include "engine/platform/sdl/SdlInputSource.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/ui/UiPainter.h"

namespace app {

namespace {

// Window events first (closing the window still works), then the autoplay driver's input.
class AutoplayInWindow final : public engine::InputSource {
public:
    AutoplayInWindow(engine::InputSource& window, engine::InputSource& driver)
        : window_(window), driver_(driver) {}
    void poll(engine::Input& input, std::uint64_t frame) override {
        window_.poll(input, frame);
        driver_.poll(input, frame);
    }

private:
    engine::InputSource& window_;
    engine::InputSource& driver_;
};

}  // namespace

int runWindowed(const Options& options) {
    engine::SdlWindow window;
    if (!window.open("Orbkart", 540, 960)) {
        std::fprintf(stderr, "orbkart: cannot open a window (see the log above)\n");
        return 2;
    }
    GameSession session;
    std::string error;
    if (!session.start(options, error)) {
        std::fprintf(stderr, "orbkart: %s\n", error.c_str());
        return 2;
    }
    engine::GlRenderer renderer;
    engine::SdlInputSource input(window);
    AutoplayInWindow autoplay(input, session.autoPlayer());
    session.engine().setInputSource(options.autoplay ? static_cast<engine::InputSource*>(&autoplay)
                                                     : &input);
    engine::UiPainter painter;
    long frame = 0;
    int status = 0;
    while (!window.quitRequested()) {
        session.frame(window.frameSeconds());
        renderer.render(session.engine().world(), window.drawableSize(), &painter.paint());
        ++frame;
        if (options.frames && frame >= *options.frames) {
            if (!options.screenshotPath.empty() && !renderer.saveScreenshot(options.screenshotPath))
                status = 2;
            break;
        }
        window.present();
    }
    session.finish();
    return status;
}

}  // namespace app

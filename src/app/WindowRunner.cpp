#include "app/WindowRunner.h"

#include <cstdio>
#include <future>
#include <memory>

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
    // The window and its GL driver take the longest to come up: the game scene and the
    // interface's fonts and pictures are prepared on worker threads meanwhile. Neither touches
    // the window.
    GameSession session;
    std::string error;
    std::future<bool> sessionStarted =
        std::async(std::launch::async, [&] { return session.start(options, error); });
    std::future<std::unique_ptr<engine::UiPainter>> painterBaked =
        std::async(std::launch::async, [] { return std::make_unique<engine::UiPainter>(); });
    engine::SdlWindow window;
    const bool windowOpen = window.open("Orbkart", 540, 960);
    const bool started = sessionStarted.get();
    const std::unique_ptr<engine::UiPainter> painter = painterBaked.get();
    if (!windowOpen) {
        std::fprintf(stderr, "orbkart: cannot open a window (see the log above)\n");
        return 2;
    }
    if (!started) {
        std::fprintf(stderr, "orbkart: %s\n", engine::Log::printable(error).c_str());
        return 2;
    }
    engine::GlRenderer renderer;
    engine::SdlInputSource input(window);
    AutoplayInWindow autoplay(input, session.autoPlayer());
    session.engine().setInputSource(options.autoplay ? static_cast<engine::InputSource*>(&autoplay)
                                                     : &input);
    long frame = 0;
    int status = 0;
    while (!window.quitRequested()) {
        session.frame(window.frameSeconds());
        renderer.render(session.engine().world(), window.drawableSize(), &painter->paint());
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

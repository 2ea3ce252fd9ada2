#include "app/WindowRunner.h"

#include <cstdio>
#include <future>
#include <memory>

#include "app/AppIdentity.h"
#include "app/GameSession.h"
#include "app/WindowAndDriver.h"
#include "engine/platform/sdl/SdlInputSource.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/ScenePainter.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/ui/UiPainter.h"

namespace app {

namespace {

// A screenshot is taken after this many seconds a frame, so it is the same on any machine.
constexpr float kFixedFrameSeconds = 1.0f / 60.0f;

bool runsDone(GameSession& session, const Options& options) {
    return options.runs && session.summary().completedRuns() >= *options.runs;
}

}  // namespace

int runWindowed(const Options& options) {
    std::string problem;
    if (!engine::SdlWindow::displayAvailable(problem)) {
        std::fprintf(stderr,
                     "orbkart: no display to open a window on (%s); play with --headless, or in "
                     "a virtual display: xvfb-run -a orbkart ...\n",
                     problem.c_str());
        return 2;
    }
    // The window and its GL driver take the longest to come up: the game scene and the
    // interface's fonts and pictures are prepared on worker threads meanwhile. Neither touches
    // the window.
    GameSession session;
    std::string error;
    std::future<bool> sessionStarted =
        std::async(std::launch::async, [&] { return session.start(options, error); });
    std::future<std::unique_ptr<engine::UiPainter>> painterBaked =
        std::async(std::launch::async,
                   [] { return std::make_unique<engine::UiPainter>(kRegularFont, kBoldFont); });
    engine::SdlWindow window;
    const bool windowOpen =
        window.open("Orbkart", options.windowWidth, options.windowHeight, options.fullscreen);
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
    session.openDevices();
    engine::GlRenderer renderer;
    engine::ScenePainter scenePainter;
    engine::SdlInputSource windowInput(window);
    WindowAndDriver input(windowInput, session.driver());
    session.engine().setInputSource(&input);
    // A screenshot is a tool's frame: fixed frame times, and the focus does not matter to it.
    const bool fixedFrames = !options.screenshotPath.empty();
    long frame = 0;
    int status = 0;
    while (!window.quitRequested() && !runsDone(session, options)) {
        if (!fixedFrames && !window.focused()) {
            window.waitForFocus();
            continue;
        }
        session.frame(fixedFrames ? kFixedFrameSeconds : window.frameSeconds());
        renderer.renderModelPictures(scenePainter);
        renderer.render(scenePainter.paint(window.drawableSize()), window.drawableSize(),
                        &painter->paint());
        ++frame;
        if (options.frames && frame >= *options.frames) break;
        window.present(session.engine().time().targetFrameRate());
    }
    // The frame the window ended on: after N frames, or the last of the runs asked for.
    if (!options.screenshotPath.empty() && !renderer.saveScreenshot(options.screenshotPath))
        status = 2;
    session.finish();
    return status;
}

}  // namespace app

#include "app/web/BrowserRunner.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>

#include "app/AppIdentity.h"
#include "app/GameSession.h"
#include "app/WindowAndDriver.h"
#include "engine/platform/web/WebAudio.h"
#include "engine/platform/web/WebInputSource.h"
#include "engine/platform/web/WebWindow.h"
#include "engine/render/ScenePainter.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/ui/UiPainter.h"
#include "engine/services/Log.h"

namespace app {

namespace {

// Everything a page's game keeps between animation frames.
struct BrowserGame {
    explicit BrowserGame(bool smoothCanvas) : smoothCanvas(smoothCanvas) {}

    bool smoothCanvas;
    engine::WebWindow window{"#canvas"};
    GameSession session;
    std::unique_ptr<engine::UiPainter> painter;
    std::unique_ptr<engine::GlRenderer> renderer;
    engine::ScenePainter scenePainter;
    std::unique_ptr<engine::WebInputSource> windowInput;
    std::unique_ptr<WindowAndDriver> input;
};

EM_BOOL playFrame(double nowMilliseconds, void* userData) {
    BrowserGame& game = *static_cast<BrowserGame*>(userData);
    // A hidden page gets no animation frames in most browsers; the rest skip them here.
    if (game.window.hidden()) return EM_TRUE;
    game.session.frame(game.window.frameSeconds(nowMilliseconds));
    game.renderer->renderModelPictures(game.scenePainter);
    const engine::Vec2 size = game.window.drawableSize();
    game.renderer->render(game.scenePainter.paint(size), size, &game.painter->paint());
    return EM_TRUE;
}

// The page stays open after a failed start; it shows the message.
int failed(const std::string& message) {
    std::fprintf(stderr, "orbkart: %s\n", engine::Log::printable(message).c_str());
    return 2;
}

}  // namespace

int runInBrowser(const Options& options) {
    // The canvas smooths edges itself on a graphics chip; its multisampling into the page would
    // cost a software rasterizer more than a frame's budget.
    const std::string rendererName = engine::WebWindow::probeRendererName();
    const bool software = engine::GlRenderer::isSoftwareRasterizer(rendererName);
    // Lives as long as the page: the browser calls its frames after this returns.
    auto* game = new BrowserGame(!software);
    if (!game->window.open(game->smoothCanvas)) return failed("cannot draw on this page");
    // Without threads, start-up runs here, in turn.
    std::string error;
    if (!game->session.start(options, error)) return failed(error);
    game->painter = std::make_unique<engine::UiPainter>(kRegularFont, kBoldFont);
    game->session.openDevices();
    // No frame of its own: the canvas's smoothing, or none, is the frame.
    game->renderer = std::make_unique<engine::GlRenderer>(0);
    game->windowInput = std::make_unique<engine::WebInputSource>(game->window);
    game->input = std::make_unique<WindowAndDriver>(*game->windowInput, game->session.driver());
    game->session.engine().setInputSource(game->input.get());
    emscripten_request_animation_frame_loop(playFrame, game);
    return 0;
}

}  // namespace app

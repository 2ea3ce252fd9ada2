/*
 * Owns the WebGL 2 context of the page's canvas, keeps the canvas at screen resolution and times
 * the frames. open creates the context, makes it current and fits the canvas for the first time;
 * later fitCanvas calls follow changes of layout or pixel ratio. setHidden and frameSeconds share
 * clockRunning_: hiding clears it, and the next frame sets it again.
 */
#include "engine/platform/web/WebWindow.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/services/Log.h"

// clang-format off
EM_JS(char*, orbkart_probe_webgl_renderer, (), {
    const canvas = document.createElement('canvas');
    const gl = canvas.getContext('webgl2');
    if (!gl) return 0;
    const info = gl.getExtension('WEBGL_debug_renderer_info');
    const name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL)
                      : gl.getParameter(gl.RENDERER);
    const lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return allocateUTF8(String(name));
});
// clang-format on

namespace engine {

namespace {

constexpr float kNominalFrameSeconds = 1.0f / 60.0f;

}  // namespace

WebWindow::WebWindow(std::string canvasSelector) : canvas_(std::move(canvasSelector)) {}

WebWindow::~WebWindow() {
    if (context_) emscripten_webgl_destroy_context(context_);
}

std::string WebWindow::probeRendererName() {
    // The script allocates the name on the C heap, so it is released with free; a null result is
    // never freed.
    const std::unique_ptr<char, decltype(&std::free)> name(orbkart_probe_webgl_renderer(),
                                                           &std::free);
    return name ? std::string(name.get()) : std::string();
}

bool WebWindow::open(bool antialias) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.depth = true;
    attributes.stencil = false;
    attributes.antialias = antialias;
    attributes.preserveDrawingBuffer = false;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context_ = emscripten_webgl_create_context(canvas_.c_str(), &attributes);
    if (context_ <= 0) {
        Log::error("Cannot draw: this browser gives no WebGL 2 context (" +
                   std::to_string(context_) + ")");
        // A failed creation may return a negative code. isOpen and the destructor test only for
        // non-zero, so it must not stay.
        context_ = 0;
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    fitCanvas();
    return true;
}

void WebWindow::fitCanvas() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
    // A canvas without a laid-out size keeps its previous sizes, so callers can divide by them.
    if (cssWidth < 1.0 || cssHeight < 1.0) return;
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = static_cast<int>(std::lround(cssWidth * ratio));
    const int height = static_cast<int>(std::lround(cssHeight * ratio));
    // Stored before the early return, because the CSS size can change while the pixels do not: 800
    // at ratio 1 and 400 at ratio 2 both give 800.
    cssSize_ = Vec2(static_cast<float>(cssWidth), static_cast<float>(cssHeight));
    if (static_cast<int>(drawableSize_.x) == width && static_cast<int>(drawableSize_.y) == height)
        return;
    // Setting a canvas's size clears it, even to the same values, hence the comparison above.
    emscripten_set_canvas_element_size(canvas_.c_str(), width, height);
    drawableSize_ = Vec2(static_cast<float>(width), static_cast<float>(height));
}

void WebWindow::setHidden(bool hidden) {
    hidden_ = hidden;
    if (hidden) clockRunning_ = false;
}

float WebWindow::frameSeconds(double nowMilliseconds) {
    const double last = lastFrameMilliseconds_;
    // Stored even when the clock was stopped, so the following frame measures from this one:
    // stamps 5000 and 5016 give 0.016 seconds.
    lastFrameMilliseconds_ = nowMilliseconds;
    if (!clockRunning_) {
        clockRunning_ = true;
        return kNominalFrameSeconds;
    }
    return static_cast<float>((nowMilliseconds - last) / 1000.0);
}

}  // namespace engine

/*
 * Owns the SDL window and GL context as a pair, made together by create() and destroyed together
 * by close(). open() tries desktop GL first and ES second, then resets the flags and clocks that
 * pacing depends on. Each present() sets the swap interval, swaps, and sleeps if a frame rate was
 * asked for or vertical sync is refused. Two clocks are kept apart: one measures the time between
 * frames, the other holds when the next frame is due. Both restart after a wait for focus.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <thread>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/services/Log.h"

namespace engine {

namespace {

// Pacing used when the display cannot pace us.
constexpr int kFallbackFrameRate = 60;

// Started by the first open and kept until the process ends: shutting video down unloads the GL
// driver, which strands the driver's own caches (the leak checker then blames us for them) and
// makes the next open slower.
bool startVideo() {
    // Stays false after a failure, so a later call tries again.
    static bool started = false;
    if (started) return true;
#ifdef __SANITIZE_ADDRESS__
    // SDL's D-Bus connection keeps its buffers until the process ends.
    __lsan::ScopedDisabler keptByTheLibrary;
#endif
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!started) Log::error(std::string("Cannot start the video system: ") + SDL_GetError());
    return started;
}

}  // namespace

struct SdlWindow::Native {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

SdlWindow::SdlWindow() : native_(std::make_unique<Native>()) {}

SdlWindow::~SdlWindow() {
    close();
}

bool SdlWindow::displayAvailable(std::string& problem) {
    // Without these (and without an explicit driver) SDL falls back to an offscreen window that
    // nobody sees; looking for a display server first also keeps its complaints off the console.
    const auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as not set.
        return value && *value;
    };
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("SDL_VIDEODRIVER")) {
        problem = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    if (!startVideo()) {
        problem = std::string("the video system does not start: ") + SDL_GetError();
        return false;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // An invisible driver is accepted when SDL_VIDEODRIVER is set, since it may have been chosen
    // on purpose.
    if ((driver == "offscreen" || driver == "dummy") && !isSet("SDL_VIDEODRIVER")) {
        problem = "no display server answers";
        return false;
    }
    return true;
}

bool SdlWindow::open(const std::string& title, int width, int height, bool fullscreen) {
    close();
    if (width <= 0 || height <= 0) {
        Log::error("Cannot open a window of " + std::to_string(width) + "x" +
                   std::to_string(height));
        return false;
    }
    if (!startVideo()) return false;
    // The failed first attempt leaves no window behind, so the second starts from nothing.
    if (!create(title, width, height, fullscreen, false)) {
        Log::warning(std::string("No OpenGL 3.3 core context (") + SDL_GetError() +
                     "), trying OpenGL ES 3.0");
        if (!create(title, width, height, fullscreen, true)) {
            Log::error(std::string("Cannot open a window with a GL context: ") + SDL_GetError());
            return false;
        }
    }
    quitRequested_ = false;
    focused_ = true;
    // A new context has its own swap interval, so the remembered one is dropped and the next
    // present() sets it again. Vertical sync is assumed to work until the driver refuses it.
    swapInterval_ = -1;
    vsyncWorks_ = true;
    restartFrameClock();
    return true;
}

void SdlWindow::restartFrameClock() {
    lastFrame_ = nextFrameDue_ = Clock::now();
}

void SdlWindow::waitForFocus() {
    SDL_Event event;
    // SDL_WaitEvent sleeps until something arrives, so waiting costs no processor time; it returns
    // 0 on an error, which ends the wait. Events other than quit, close and focus gained are taken
    // from the queue and dropped.
    while (!focused_ && !quitRequested_ && SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) requestQuit();
        if (event.type != SDL_WINDOWEVENT) continue;
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) requestQuit();
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
    }
    // Without this the next frameSeconds() would return the whole time away as one frame.
    restartFrameClock();
}

bool SdlWindow::create(const std::string& title, int width, int height, bool fullscreen,
                       bool embedded) {
    // GL attributes persist between attempts, so they are cleared, and they must be set before the
    // window is created.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        embedded ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, embedded ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    native_->window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
            (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!native_->window) return false;
    native_->context = SDL_GL_CreateContext(native_->window);
    if (native_->context && SDL_GL_MakeCurrent(native_->window, native_->context) == 0) {
        return true;
    }
    // A window without a usable context is no use to callers, so both are undone and isOpen()
    // stays false.
    if (native_->context) SDL_GL_DeleteContext(native_->context);
    SDL_DestroyWindow(native_->window);
    *native_ = Native{};
    return false;
}

void SdlWindow::close() {
    if (!isOpen()) return;
    // The context goes before the window it was made for.
    SDL_GL_DeleteContext(native_->context);
    SDL_DestroyWindow(native_->window);
    *native_ = Native{};
}

bool SdlWindow::isOpen() const {
    return native_->window != nullptr;
}

Vec2 SdlWindow::windowSize() const {
    // With no window the size is zero, so callers that divide by it must check first.
    if (!isOpen()) return Vec2(0.0f);
    int width = 0, height = 0;
    SDL_GetWindowSize(native_->window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

Vec2 SdlWindow::drawableSize() const {
    if (!isOpen()) return Vec2(0.0f);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(native_->window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

float SdlWindow::frameSeconds() {
    const Clock::time_point now = Clock::now();
    const std::chrono::duration<float> elapsed = now - lastFrame_;
    lastFrame_ = now;
    return elapsed.count();
}

void SdlWindow::present(int targetFrameRate) {
    if (!isOpen()) return;
    // A requested rate turns vertical sync off, so that the sleep alone sets the pace and the two
    // waits do not add up.
    applySwapInterval(targetFrameRate > 0 ? 0 : 1);
    SDL_GL_SwapWindow(native_->window);
    if (targetFrameRate > 0) {
        waitForNextFrame(targetFrameRate);
    } else if (!vsyncWorks_) {
        waitForNextFrame(kFallbackFrameRate);
    }
}

void SdlWindow::applySwapInterval(int interval) {
    if (interval == swapInterval_) return;
    // Remembered even when the call below fails, so a refusal is not retried and logged on each
    // frame. Failing to set 0 changes nothing here, while failing to set 1 switches present() to
    // the fallback rate.
    swapInterval_ = interval;
    if (SDL_GL_SetSwapInterval(interval) == 0) return;
    if (interval == 1) {
        vsyncWorks_ = false;
        Log::info(std::string("No vertical sync (") + SDL_GetError() + "), pacing at " +
                  std::to_string(kFallbackFrameRate) + " fps");
    }
}

void SdlWindow::waitForNextFrame(int framesPerSecond) {
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / framesPerSecond));
    // Due times advance by whole periods instead of being measured from the end of each sleep, so
    // small oversleeps do not add up. At 50 fps the period is 20 ms: a frame due at 100 ms is
    // followed by one due at 120, and at 112 the wait is 8 ms. At 130 the due time becomes 130 and
    // there is no wait. The same reset applies when the due time has grown old during frames paced
    // by vertical sync.
    nextFrameDue_ += period;
    const Clock::time_point now = Clock::now();
    if (nextFrameDue_ < now) {
        nextFrameDue_ = now;  // running late: start afresh rather than rush to catch up
        return;
    }
    std::this_thread::sleep_until(nextFrameDue_);
}

}  // namespace engine

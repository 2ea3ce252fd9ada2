/*
 * Drains SDL's event queue once per poll and sorts the events: pointer events go through the
 * translator, keys go straight to the input, and quit or focus changes are recorded on the window.
 * The translator is given the current sizes first, because it needs them to convert the positions
 * that follow. Touches come from both mouse and finger events, so mouse events that SDL makes up
 * from fingers are filtered out.
 */
#include "engine/platform/sdl/SdlInputSource.h"

#include <SDL.h>

#include <optional>

namespace engine {

namespace {

std::optional<Key> keyFromSdl(SDL_Keycode code) {
    // Relies on Key listing the letters first, from 0 and in order, as SDL's codes do: SDLK_c
    // becomes 2. The digits likewise must follow one another from Num0, so SDLK_7 becomes Num0 +
    // 7.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(code - SDLK_a);
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    }
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            // Keys the engine does not know give nothing, and both key events then leave the input
            // untouched.
            return std::nullopt;
    }
}

Vec2 mousePoint(int x, int y) {
    // Stays in window units with y down; the translator does the scaling and flipping.
    return {static_cast<float>(x), static_cast<float>(y)};
}

// SDL also reports every finger as a mouse; the finger events already cover those.
bool isRealLeftButton(const SDL_MouseButtonEvent& button) {
    return button.button == SDL_BUTTON_LEFT && button.which != SDL_TOUCH_MOUSEID;
}

}  // namespace

void SdlInputSource::poll(Input& input, std::uint64_t) {
    pointer_.setSizes(input, window_.windowSize(), window_.drawableSize());
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                window_.requestQuit();
                break;
            case SDL_WINDOWEVENT:
                // A close request just sets a flag on the window, so the rest of the queue is
                // still handled in this poll.
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) window_.requestQuit();
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Touches are lifted here because a release that happens outside the window
                    // may not be reported. The focus flag stays false until
                    // SdlWindow::waitForFocus() sees the focus return.
                    pointer_.releaseAll(input);
                    window_.setFocused(false);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (isRealLeftButton(event.button)) {
                    pointer_.mouseDown(input, mousePoint(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (isRealLeftButton(event.button)) {
                    pointer_.mouseUp(input, mousePoint(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                // Without this test, a moving finger would also arrive as a mouse move.
                if (event.motion.which != SDL_TOUCH_MOUSEID) {
                    pointer_.mouseMove(input, mousePoint(event.motion.x, event.motion.y));
                }
                break;
            case SDL_FINGERDOWN:
                pointer_.fingerDown(input, event.tfinger.fingerId,
                                    Vec2(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                pointer_.fingerMove(input, event.tfinger.fingerId,
                                    Vec2(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_FINGERUP:
                pointer_.fingerUp(input, event.tfinger.fingerId,
                                  Vec2(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_KEYDOWN:
                // A held key makes SDL send repeated key-down events; dropping them leaves one
                // press per physical press.
                if (auto key = keyFromSdl(event.key.keysym.sym); key && !event.key.repeat) {
                    input.pressKey(*key);
                }
                break;
            case SDL_KEYUP:
                if (auto key = keyFromSdl(event.key.keysym.sym)) input.releaseKey(*key);
                break;
            default:
                break;
        }
    }
}

}  // namespace engine

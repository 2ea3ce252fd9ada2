/*
 * Sends pulses to one SDL device, chosen when open() runs: haptic devices are tried first, then
 * game controllers. The base class decides when a pulse is due and calls rumble() or stopMotors(),
 * which act on whichever handle is set. close() undoes whatever open() reached, so it also serves
 * as cleanup after a failed search and before a reopening.
 */
#include "engine/platform/sdl/SdlHaptics.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/services/Log.h"

namespace engine {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER;
constexpr float kFullMotor = 65535.0f;

Uint32 milliseconds(float seconds) {
    // The half rounds to the nearest millisecond: 0.0346 s gives 35, where a plain cast would give
    // 34.
    return static_cast<Uint32>(seconds * 1000.0f + 0.5f);
}

}  // namespace

// At most one of the two handles is set, because controllers are searched after the haptic search
// has failed.
struct SdlHaptics::Native {
    SDL_Haptic* haptic = nullptr;
    SDL_GameController* controller = nullptr;
    bool started = false;
};

SdlHaptics::SdlHaptics() : native_(std::make_unique<Native>()) {}

// Defined here, where Native is complete, because unique_ptr needs the full type to delete it.
SdlHaptics::~SdlHaptics() {
    close();
}

bool SdlHaptics::open() {
    close();
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Log::info(std::string("No vibration: cannot start haptics (") + SDL_GetError() + ")");
        return false;
    }
    native_->started = true;
    if (openHapticDevice() || openController()) return true;
    Log::info("No vibration: nothing here can rumble");
    close();
    return false;
}

bool SdlHaptics::openHapticDevice() {
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        // A device may open and still lack simple rumble, so it must also pass the rumble setup
        // before it is kept; otherwise it is closed and the search goes on.
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            native_->haptic = haptic;
            Log::info(std::string("Vibration through ") + SDL_HapticName(i));
            return true;
        }
        SDL_HapticClose(haptic);
    }
    return false;
}

bool SdlHaptics::openController() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (!controller) continue;
        if (SDL_GameControllerHasRumble(controller) == SDL_TRUE) {
            native_->controller = controller;
            const char* name = SDL_GameControllerName(controller);
            Log::info(std::string("Vibration through ") + (name ? name : "a game controller"));
            return true;
        }
        SDL_GameControllerClose(controller);
    }
    return false;
}

void SdlHaptics::close() {
    forgetPattern();
    // Devices are closed before their subsystems stop. Clearing the handles and the flag
    // afterwards makes a second close() harmless.
    if (native_->haptic) SDL_HapticClose(native_->haptic);
    if (native_->controller) SDL_GameControllerClose(native_->controller);
    native_->haptic = nullptr;
    native_->controller = nullptr;
    if (native_->started) SDL_QuitSubSystem(kSubsystems);
    native_->started = false;
}

bool SdlHaptics::isOpen() const {
    return native_->haptic || native_->controller;
}

void SdlHaptics::stopMotors() {
    if (native_->haptic) SDL_HapticRumbleStop(native_->haptic);
    if (native_->controller) SDL_GameControllerRumble(native_->controller, 0, 0, 0);
}

void SdlHaptics::rumble(const RumblePulse& pulse) {
    const Uint32 length = milliseconds(pulse.seconds);
    if (native_->controller) {
        // Motor strengths are scaled to 16 bits: low 0.2 and high 1.0 become 13107 and 65535.
        SDL_GameControllerRumble(native_->controller, static_cast<Uint16>(pulse.low * kFullMotor),
                                 static_cast<Uint16>(pulse.high * kFullMotor), length);
    } else if (native_->haptic) {
        // One motor: it gives the stronger of the two.
        const float strength = std::max(pulse.low, pulse.high);
        // A pause in a pattern has zero strength and must silence the motor rather than start a
        // new effect.
        if (strength > 0.0f) {
            SDL_HapticRumblePlay(native_->haptic, strength, length);
        } else {
            SDL_HapticRumbleStop(native_->haptic);
        }
    }
}

}  // namespace engine

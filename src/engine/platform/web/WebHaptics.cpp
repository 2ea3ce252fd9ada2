#include "engine/platform/web/WebHaptics.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "engine/services/Log.h"

// clang-format off
EM_JS(int, orbkart_can_vibrate, (), {
    return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
});

// Zero milliseconds stops what vibrates. A browser refuses before the first touch; that is fine.
EM_JS(void, orbkart_vibrate, (int milliseconds), {
    navigator.vibrate(milliseconds);
});
// clang-format on

namespace engine {

namespace {

// The motor's strength that a pulse must reach to be felt at all: the API has no strength.
constexpr float kFelt = 0.05f;

}  // namespace

bool WebHaptics::open() {
    open_ = orbkart_can_vibrate() != 0;
    if (open_) {
        Log::info("Vibration through the browser");
    } else {
        Log::info("No vibration: this browser cannot vibrate");
    }
    return open_;
}

void WebHaptics::stopMotors() {
    orbkart_vibrate(0);
}

void WebHaptics::rumble(const RumblePulse& pulse) {
    const bool felt = std::max(pulse.low, pulse.high) >= kFelt;
    orbkart_vibrate(felt ? static_cast<int>(pulse.seconds * 1000.0f + 0.5f) : 0);
}

}  // namespace engine

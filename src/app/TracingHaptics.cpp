/*
 * Wraps another haptics object, adding a trace event to play requests while haptics are enabled.
 */
#include "app/TracingHaptics.h"

#include "engine/services/Trace.h"

namespace app {

void TracingHaptics::playPreset(engine::HapticPreset preset) {
    // Only the trace depends on enabled(); the request is passed on either way.
    if (enabled())
        engine::Trace::emit("haptic",
                            {{"preset", std::string_view(engine::hapticPresetName(preset))}});
    inner_->playPreset(preset);
}

void TracingHaptics::playConstant(float amplitude, float frequency, float duration) {
    if (enabled()) {
        engine::Trace::emit(
            "haptic", {{"amplitude", amplitude}, {"frequency", frequency}, {"duration", duration}});
    }
    inner_->playConstant(amplitude, frequency, duration);
}

// Stopping is passed on without a trace event.
void TracingHaptics::stop() {
    inner_->stop();
}

}  // namespace app

/*
 * Turns vibration requests into entries of a bounded list, leaving out presets and constant
 * vibrations while disabled.
 */
#include "engine/platform/Haptics.h"

namespace engine {

const char* hapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Success:
            return "success";
        case HapticPreset::Failure:
            return "failure";
        case HapticPreset::RigidImpact:
            return "rigid impact";
        case HapticPreset::MediumImpact:
            return "medium impact";
    }
    // The switch has no default, so a value outside the enumerators ends up here.
    return "unknown";
}

void RecordingHaptics::playPreset(HapticPreset preset) {
    if (enabled_) record({hapticPresetName(preset)});
}

void RecordingHaptics::playConstant(float amplitude, float frequency, float duration) {
    if (enabled_) record({"constant", amplitude, frequency, duration});
}

void RecordingHaptics::stop() {
    // Recorded even while disabled, unlike the two requests above.
    record({"stop"});
}

// With 64 entries kept, the 65th request pushes out the first.
void RecordingHaptics::record(Event event) {
    // Dropping the oldest in place keeps the list within its first allocation.
    if (events.size() == kKept) events.erase(events.begin());
    events.push_back(std::move(event));
}

}  // namespace engine

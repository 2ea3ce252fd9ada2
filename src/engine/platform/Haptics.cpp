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
    return "unknown";
}

void RecordingHaptics::playPreset(HapticPreset preset) {
    if (enabled_) events.push_back({hapticPresetName(preset)});
}

void RecordingHaptics::playConstant(float amplitude, float frequency, float duration) {
    if (enabled_) events.push_back({"constant", amplitude, frequency, duration});
}

void RecordingHaptics::stop() {
    events.push_back({"stop"});
}

}  // namespace engine

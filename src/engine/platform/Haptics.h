#pragma once

#include <string>
#include <vector>

namespace engine {

enum class HapticPreset { Success, Failure, RigidImpact, MediumImpact };
const char* hapticPresetName(HapticPreset preset);

// Vibration motor of the device.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void playPreset(HapticPreset preset) = 0;
    virtual void playConstant(float amplitude, float frequency, float duration) = 0;
    virtual void stop() = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool enabled() const = 0;
    // Moves patterns in progress on by the real time of a frame; the engine calls it every frame.
    virtual void update(float /*realSeconds*/) {}
};

// Keeps what was asked of it instead of vibrating; used headless and in tests. Only the latest
// kKept requests are kept, so a long session does not grow it.
class RecordingHaptics final : public Haptics {
public:
    static constexpr std::size_t kKept = 64;

    struct Event {
        std::string what;  // preset name, "constant" or "stop"
        float amplitude = 0;
        float frequency = 0;
        float duration = 0;
    };
    void playPreset(HapticPreset preset) override;
    void playConstant(float amplitude, float frequency, float duration) override;
    void stop() override;
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool enabled() const override { return enabled_; }

    RecordingHaptics() { events.reserve(kKept); }

    // Oldest first.
    std::vector<Event> events;

private:
    void record(Event event);

    bool enabled_ = true;
};

}  // namespace engine

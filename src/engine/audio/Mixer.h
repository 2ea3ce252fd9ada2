#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/HumVoice.h"

namespace engine {

// Mixes the clips being played and the engine hum into a mono buffer, on the CPU only. A fixed
// set of voices plays the clips: when all are busy, a new clip takes the one that started first.
// Nothing allocates once the clips are added.
class Mixer {
public:
    static constexpr std::size_t kVoiceCount = 16;

    // Start-up only: keeps the clip and returns its id.
    ClipId addClip(AudioClip clip);
    const AudioClip* clip(ClipId id) const;
    void play(ClipId id);
    // Frequency in Hz, loudness 0 (silent) to 1.
    void setHum(float frequency, float loudness) { hum_.setTarget(frequency, loudness); }
    // Off silences everything at once, stops what plays and ignores new clips until on again.
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }

    // Writes the next `frames` samples, softly limited to [-1, 1].
    void mix(float* out, std::size_t frames);
    std::size_t activeVoices() const;

private:
    struct Voice {
        ClipId clip = kNoClip;
        std::size_t position = 0;
        std::uint64_t startOrder = 0;
    };

    Voice& freeOrOldestVoice();
    void addVoices(float* out, std::size_t frames);
    static float softClip(float sample);

    std::vector<AudioClip> clips_;
    std::array<Voice, kVoiceCount> voices_{};
    std::uint64_t playsStarted_ = 0;
    HumVoice hum_;
    bool enabled_ = true;
};

}  // namespace engine

#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// The sound output of the device: clips added at start-up and played by id, the continuous engine
// hum, and the master switch.
class Audio {
public:
    virtual ~Audio() = default;

    // Start-up only: keeps the clip and returns its id.
    virtual ClipId addClip(AudioClip clip) = 0;
    // Whether clips are ever sounded; when not, a clip without samples does as well and spares
    // the start-up the synthesis.
    virtual bool needsSamples() const { return true; }
    virtual void play(ClipId clip) = 0;
    // Frequency in Hz, loudness 0 (silent) to 1; called every frame, it glides without clicks.
    virtual void setHum(float frequency, float loudness) = 0;
    // Off silences everything, what plays included, and ignores plays until on again.
    virtual void setEnabled(bool enabled) = 0;
    virtual bool enabled() const = 0;

    // The clip that interface buttons play when pressed; none until one is set.
    void setTapClip(ClipId clip) { tapClip_ = clip; }
    void playTap() {
        if (tapClip_ != kNoClip) play(tapClip_);
    }

private:
    ClipId tapClip_ = kNoClip;
};

// Keeps the clips and counts what was played instead of sounding; used headless and in tests.
// Counting allocates nothing, so it may run in every frame.
class RecordingAudio final : public Audio {
public:
    // Tests that listen to the clips keep their samples; a headless game has no use for them.
    explicit RecordingAudio(bool keepsSamples = true) : keepsSamples_(keepsSamples) {}

    ClipId addClip(AudioClip clip) override;
    bool needsSamples() const override { return keepsSamples_; }
    void play(ClipId clip) override;
    void setHum(float frequency, float loudness) override;
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool enabled() const override { return enabled_; }

    const AudioClip* clip(ClipId id) const;
    // Plays of the clip while enabled.
    int plays(ClipId id) const;
    ClipId lastPlayed() const { return lastPlayed_; }
    float humFrequency() const { return humFrequency_; }
    float humLoudness() const { return humLoudness_; }

private:
    struct Entry {
        AudioClip clip;
        int plays = 0;
    };
    std::vector<Entry> entries_;
    ClipId lastPlayed_ = kNoClip;
    float humFrequency_ = 0.0f;
    float humLoudness_ = 0.0f;
    bool enabled_ = true;
    bool keepsSamples_;
};

}  // namespace engine

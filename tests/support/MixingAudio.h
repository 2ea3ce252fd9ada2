#pragma once

#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/platform/Audio.h"

namespace testing_support {

// The engine's audio as a device would play it, rendered on request instead of by a device.
class MixingAudio final : public engine::Audio {
public:
    engine::ClipId addClip(engine::AudioClip clip) override {
        return mixer.addClip(std::move(clip));
    }
    void play(engine::ClipId clip) override { mixer.play(clip); }
    void setHum(float frequency, float loudness) override { mixer.setHum(frequency, loudness); }
    void setEnabled(bool enabled) override { mixer.setEnabled(enabled); }
    bool enabled() const override { return mixer.enabled(); }

    std::vector<float> render(std::size_t frames) {
        std::vector<float> out(frames);
        mixer.mix(out.data(), frames);
        return out;
    }

    engine::Mixer mixer;
};

}  // namespace testing_support

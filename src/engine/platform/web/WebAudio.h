#pragma once

#include <cstddef>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/platform/Audio.h"

namespace engine {

// Plays the mixer through the page's Web Audio output. The browser pulls the samples on the main
// thread between frames, so nothing is shared across threads. Browsers start sound only after a
// touch or a key: the output resumes on the first one. A hidden page suspends it. Until open()
// succeeds, and where the browser has no Web Audio, it keeps the clips and settings but sounds
// nothing.
class WebAudio final : public Audio {
public:
    WebAudio() = default;
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    // False, with one info line, when there is nothing to play on.
    bool open();
    void close();
    bool isOpen() const { return open_; }

    ClipId addClip(AudioClip clip) override { return mixer_.addClip(std::move(clip)); }
    void play(ClipId clip) override { mixer_.play(clip); }
    void setHum(float frequency, float loudness) override { mixer_.setHum(frequency, loudness); }
    void setEnabled(bool enabled) override { mixer_.setEnabled(enabled); }
    bool enabled() const override { return mixer_.enabled(); }

    // The browser's request for the next block: fills the block kept for it and returns where.
    float* fill(int frames);

private:
    static constexpr std::size_t kBlockFrames = 1024;

    Mixer mixer_;
    std::vector<float> block_ = std::vector<float>(kBlockFrames);
    bool open_ = false;
};

}  // namespace engine

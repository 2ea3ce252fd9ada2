#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/audio/Mixer.h"
#include "engine/platform/Audio.h"

namespace engine {

// Plays the mixer through SDL's default audio output. SDL pulls the samples from its own thread
// (on the main thread in a browser build); every change to the mixer takes the device's lock, and
// nothing else is shared with that thread. Until open() succeeds, and when there is no device, it
// keeps the clips and settings but sounds nothing.
class SdlAudio final : public Audio {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Call on the thread that runs the window. False, with one info line, when there is no
    // device to play on.
    bool open();
    void close();
    bool isOpen() const { return device_ != 0; }

    ClipId addClip(AudioClip clip) override;
    void play(ClipId clip) override;
    void setHum(float frequency, float loudness) override;
    void setEnabled(bool enabled) override;
    bool enabled() const override { return mixer_.enabled(); }
    // Clips still sounding.
    std::size_t activeVoices() const;

private:
    static void fill(void* self, std::uint8_t* stream, int bytes);
    void closeDevice();

    Mixer mixer_;
    std::uint32_t device_ = 0;
    bool started_ = false;  // SDL's audio subsystem, by this object
};

}  // namespace engine

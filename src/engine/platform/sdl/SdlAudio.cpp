#include "engine/platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <string>

#include "engine/services/Log.h"

namespace engine {

namespace {

// About 12 ms at 44.1 kHz: short enough that a shot sounds with its flash.
constexpr Uint16 kBufferFrames = 512;

// Holds the device's lock for its lifetime; does nothing when no device is open.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

SdlAudio::~SdlAudio() {
    close();
}

bool SdlAudio::open() {
    closeDevice();
    // A failed open keeps the subsystem: stopping it joins SDL's device-watch thread, which can
    // take a tenth of a second.
    if (!started_ && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::info(std::string("No sound: cannot start audio (") + SDL_GetError() + ")");
        return false;
    }
    started_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = kAudioSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudio::fill;
    wanted.userdata = this;
    // No changes allowed: SDL converts to what the device wants, so the mixer sees one format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        Log::info(std::string("No sound: no audio device (") + SDL_GetError() + ")");
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::close() {
    closeDevice();
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    started_ = false;
}

void SdlAudio::closeDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void SdlAudio::fill(void* self, std::uint8_t* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    static_cast<SdlAudio*>(self)->mixer_.mix(out, static_cast<std::size_t>(bytes) / sizeof(float));
}

ClipId SdlAudio::addClip(AudioClip clip) {
    const DeviceLock lock(device_);
    return mixer_.addClip(std::move(clip));
}

void SdlAudio::play(ClipId clip) {
    const DeviceLock lock(device_);
    mixer_.play(clip);
}

void SdlAudio::setHum(float frequency, float loudness) {
    const DeviceLock lock(device_);
    mixer_.setHum(frequency, loudness);
}

void SdlAudio::setEnabled(bool enabled) {
    const DeviceLock lock(device_);
    mixer_.setEnabled(enabled);
}

std::size_t SdlAudio::activeVoices() const {
    const DeviceLock lock(device_);
    return mixer_.activeVoices();
}

}  // namespace engine

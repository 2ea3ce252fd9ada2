/*
 * Plays clips through a fixed set of voices and adds them, with the hum, into the caller's buffer.
 * play() only assigns a voice; the samples are read when mix() runs, and each voice's position
 * carries the clip over from one buffer to the next. A voice whose clip is kNoClip is free.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/services/Log.h"

namespace engine {

namespace {

// Below this the mix passes untouched; above it, it bends smoothly toward full scale.
constexpr float kClipKnee = 0.6f;

}  // namespace

ClipId Mixer::addClip(AudioClip clip) {
    clips_.push_back(std::move(clip));
    return static_cast<ClipId>(clips_.size() - 1);
}

// The pointer holds until the next addClip(), which may move the stored clips.
const AudioClip* Mixer::clip(ClipId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= clips_.size()) return nullptr;
    return &clips_[static_cast<std::size_t>(id)];
}

void Mixer::play(ClipId id) {
    // Checked before the enabled flag, so a bad id is logged even while the sound is off.
    if (!clip(id)) {
        Log::warning("Mixer: no clip " + std::to_string(id) + " to play");
        return;
    }
    if (!enabled_) return;
    Voice& voice = freeOrOldestVoice();
    voice.clip = id;
    voice.position = 0;
    voice.startOrder = ++playsStarted_;
}

Mixer::Voice& Mixer::freeOrOldestVoice() {
    Voice* oldest = &voices_[0];
    for (Voice& voice : voices_) {
        // A free voice ends the search at once, so the oldest is taken, and its clip cut short,
        // only when all are busy.
        if (voice.clip == kNoClip) return voice;
        if (voice.startOrder < oldest->startOrder) oldest = &voice;
    }
    return *oldest;
}

void Mixer::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled) return;
    for (Voice& voice : voices_) voice.clip = kNoClip;
    hum_.silence();
}

void Mixer::mix(float* out, std::size_t frames) {
    std::fill(out, out + frames, 0.0f);
    if (!enabled_) return;
    addVoices(out, frames);
    hum_.addTo(out, frames);
    for (std::size_t i = 0; i < frames; ++i) out[i] = softClip(out[i]);
}

void Mixer::addVoices(float* out, std::size_t frames) {
    for (Voice& voice : voices_) {
        if (voice.clip == kNoClip) continue;
        const AudioClip& playing = clips_[static_cast<std::size_t>(voice.clip)];
        // With 1000 samples, position 900 and 512 frames, only the last 100 are added and the
        // voice is then freed.
        const std::size_t count = std::min(frames, playing.samples.size() - voice.position);
        const float* from = playing.samples.data() + voice.position;
        for (std::size_t i = 0; i < count; ++i) out[i] += from[i] * playing.gain;
        voice.position += count;
        if (voice.position >= playing.samples.size()) voice.clip = kNoClip;
    }
}

std::size_t Mixer::activeVoices() const {
    return static_cast<std::size_t>(std::count_if(
        voices_.begin(), voices_.end(), [](const Voice& voice) { return voice.clip != kNoClip; }));
}

float Mixer::softClip(float sample) {
    const float size = std::fabs(sample);
    if (size <= kClipKnee) return sample;
    // The curve leaves the knee with slope one, so there is no corner: 0.6 stays 0.6, and 1.0
    // gives 0.6 + 0.4 * tanh(1), about 0.905.
    const float over = (size - kClipKnee) / (1.0f - kClipKnee);
    return std::copysign(kClipKnee + (1.0f - kClipKnee) * std::tanh(over), sample);
}

}  // namespace engine

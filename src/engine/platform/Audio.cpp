/*
 * Stores each clip at the index that becomes its id, and checks ids for playing and counting
 * through clip(), which gives null outside the list.
 */
#include "engine/platform/Audio.h"

#include <string>

#include "engine/services/Log.h"

namespace engine {

ClipId RecordingAudio::addClip(AudioClip clip) {
    entries_.push_back({std::move(clip)});
    return static_cast<ClipId>(entries_.size() - 1);
}

const AudioClip* RecordingAudio::clip(ClipId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= entries_.size()) return nullptr;
    // Points into the vector, so adding another clip may leave it dangling.
    return &entries_[static_cast<std::size_t>(id)].clip;
}

void RecordingAudio::play(ClipId id) {
    if (!clip(id)) {
        Log::warning("Audio: no clip " + std::to_string(id) + " to play");
        return;
    }
    // An unknown id is reported even while disabled; a known one is then neither counted nor
    // remembered.
    if (!enabled_) return;
    ++entries_[static_cast<std::size_t>(id)].plays;
    lastPlayed_ = id;
}

int RecordingAudio::plays(ClipId id) const {
    return clip(id) ? entries_[static_cast<std::size_t>(id)].plays : 0;
}

void RecordingAudio::setHum(float frequency, float loudness) {
    humFrequency_ = frequency;
    humLoudness_ = loudness;
}

}  // namespace engine

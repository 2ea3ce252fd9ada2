#pragma once

#include <initializer_list>

#include "engine/audio/AudioClip.h"

namespace engine {

// Makes short clips from layered tones, so the game needs no sound files.
class Synth {
public:
    enum class Wave { Sine, Square, Saw, Noise };

    // One layer of a clip. Its pitch sweeps from `fromHz` to `toHz` (for noise: how often a new
    // random value is drawn); it rises over `attack` seconds, then fades to silence at its end.
    struct Tone {
        Wave wave = Wave::Sine;
        float fromHz = 440.0f;
        float toHz = 440.0f;
        float delay = 0.0f;
        float seconds = 0.1f;
        float attack = 0.003f;
        float volume = 1.0f;
        // Corner of a gentle low-pass that takes the edge off square, saw and noise; 0 for none.
        float lowPassHz = 0.0f;
    };

    // The tones mixed, the loudest sample scaled to 1, played at `gain`.
    static AudioClip make(std::initializer_list<Tone> tones, float gain);

private:
    static void addTone(const Tone& tone, unsigned seed, float* out);
};

}  // namespace engine

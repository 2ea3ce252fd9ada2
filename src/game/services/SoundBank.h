#pragma once

#include <array>

#include "engine/audio/AudioClip.h"
#include "game/core/OrbTypes.h"
#include "game/core/Singleton.h"
#include "game/services/Sound.h"

namespace game {

// The game's sounds, made by the synthesizer into the engine's audio once per launch (the bank
// survives scene loads), and played by name where things happen.
class SoundBank : public Singleton<SoundBank> {
public:
    void Awake() override;

    static void play(Sound sound);
    static void playShot(OrbTypes element);

    engine::ClipId clipOf(Sound sound) const;

private:
    std::array<engine::ClipId, kSoundCount> clips_{};
};

}  // namespace game

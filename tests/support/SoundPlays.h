#pragma once

#include "engine/Engine.h"
#include "engine/platform/Audio.h"
#include "game/services/SoundBank.h"

namespace testing_support {

// How often the game's sound has played on the engine's recording audio; -1 when the engine
// does not record.
inline int soundPlays(game::Sound sound) {
    const auto* audio = dynamic_cast<engine::RecordingAudio*>(&engine::context::audio());
    const game::SoundBank* bank = game::SoundBank::Instance();
    return audio && bank ? audio->plays(bank->clipOf(sound)) : -1;
}

}  // namespace testing_support

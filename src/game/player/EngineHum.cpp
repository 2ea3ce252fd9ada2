/*
 * Turns the kart's speed into a pitch and loudness for the audio hum, once per frame.
 */
#include "game/player/EngineHum.h"

#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/platform/Audio.h"
#include "game/core/EX_GameManager.h"
#include "game/player/PlayerController.h"
#include "game/services/SoundBank.h"

namespace game {

void EngineHum::Awake() {
    SoundBank::Instance();
}

void EngineHum::Update() {
    engine::Audio& audio = engine::context::audio();
    const EX_GameManager* game = EX_GameManager::Instance();
    const PlayerController* kart = game ? game->player.get() : nullptr;
    if (!kart) {
        // Without a kart the hum is set to zero loudness, or the last driving note would remain
        // set.
        audio.setHum(IdleFrequency, 0.0f);
        return;
    }
    // A finished run has stopped the kart, whatever speed it last drove at.
    const float speed = game->GameFinished ? 0.0f : kart->currentSpeed;
    // Reversing sounds like driving forward, and a top speed of 0 or less gives the idle note
    // instead of a division by zero. Speed 12 of 24 gives pace 0.5, so with the default settings
    // 102.5 and loudness 0.575.
    const float pace = TopSpeed > 0.0f ? engine::clamp01(std::fabs(speed) / TopSpeed) : 0.0f;
    audio.setHum(engine::lerp(IdleFrequency, TopFrequency, pace),
                 engine::lerp(IdleLoudness, TopLoudness, pace));
}

void EngineHum::OnDisable() {
    // Update no longer runs once this is disabled, so the silence must be set here.
    engine::context::audio().setHum(IdleFrequency, 0.0f);
}

void EngineHum::reflect(engine::FieldVisitor& v) {
    v.field("IdleFrequency", IdleFrequency);
    v.field("TopFrequency", TopFrequency);
    v.field("IdleLoudness", IdleLoudness);
    v.field("TopLoudness", TopLoudness);
    v.field("TopSpeed", TopSpeed);
}

}  // namespace game

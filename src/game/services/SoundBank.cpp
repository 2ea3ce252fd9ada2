/*
 * Synthesizes one clip for each Sound and plays clips by enum value. Awake fills clips_ in enum
 * order, so a sound's number is also its index, and clipOf depends on that. play and playShot are
 * static and find the bank through Instance, so callers need not hold one; with no bank, or one
 * that has not awoken, clipOf's answer or its absence becomes kNoClip and the request is silently
 * dropped. playShot reaches the shots by using the element's number as a Sound.
 */
#include "game/services/SoundBank.h"

#include "engine/audio/Synth.h"
#include "engine/core/EngineContext.h"
#include "engine/platform/Audio.h"

namespace game {

namespace {

using Tone = engine::Synth::Tone;
using Wave = engine::Synth::Wave;

// Short, with a soft attack and a low-pass on every bright wave, so that a shot repeated several
// times a second stays punchy without turning harsh.
engine::AudioClip recipe(Sound sound) {
    // Each case layers several tones, or a single one for Tap, into one clip. Fields left out of a
    // tone keep the defaults of Tone, and those given must stay in its declaration order, as C++
    // designated initializers require. Tones without a delay start together.
    switch (sound) {
        case Sound::ShotBullet:  // a round pop
            // The falling tone carries the pop for 0.09 s. The noise is over after 0.025 s, so it
            // only sharpens the start.
            return engine::Synth::make(
                {{.fromHz = 520, .toHz = 170, .seconds = 0.09f, .attack = 0.002f},
                 {.wave = Wave::Noise,
                  .fromHz = 9000,
                  .toHz = 4000,
                  .seconds = 0.025f,
                  .volume = 0.35f,
                  .lowPassHz = 3000}},
                0.45f);
        case Sound::ShotFire:  // a crackle over a soft thump
            // The three short noise bursts are the crackle. They run from 0.02 to 0.04 s, 0.065 to
            // 0.083 s and 0.11 to 0.125 s, each softer than the last. The gaps of about 25 ms keep
            // them apart; a first burst longer than 0.045 s would run into the second. The long
            // noise lasts 0.18 s and so covers them all.
            return engine::Synth::make(
                {{.wave = Wave::Noise,
                  .fromHz = 6000,
                  .toHz = 2500,
                  .seconds = 0.18f,
                  .volume = 0.45f,
                  .lowPassHz = 2500},
                 {.wave = Wave::Noise,
                  .fromHz = 11000,
                  .toHz = 11000,
                  .delay = 0.02f,
                  .seconds = 0.02f,
                  .attack = 0.001f,
                  .volume = 0.8f,
                  .lowPassHz = 5000},
                 {.wave = Wave::Noise,
                  .fromHz = 11000,
                  .toHz = 11000,
                  .delay = 0.065f,
                  .seconds = 0.018f,
                  .attack = 0.001f,
                  .volume = 0.7f,
                  .lowPassHz = 5000},
                 {.wave = Wave::Noise,
                  .fromHz = 11000,
                  .toHz = 11000,
                  .delay = 0.11f,
                  .seconds = 0.015f,
                  .attack = 0.001f,
                  .volume = 0.6f,
                  .lowPassHz = 5000},
                 {.fromHz = 160, .toHz = 90, .seconds = 0.12f, .volume = 0.5f}},
                0.45f);
        case Sound::ShotIce:  // a glassy ping: bright, unrelated partials ringing down
            // The higher a partial, the softer and shorter it is (0.34, 0.2 and 0.08 s), so the
            // sound loses its brightness first and ends on the lowest one. The second starts at
            // 2.5 times the first, 3920 against 1568 Hz; a whole multiple would blend into it and
            // sound less like glass.
            return engine::Synth::make(
                {{.fromHz = 1568, .toHz = 1540, .seconds = 0.34f, .attack = 0.001f},
                 {.fromHz = 3920, .toHz = 3880, .seconds = 0.2f, .attack = 0.001f, .volume = 0.4f},
                 {.fromHz = 6270,
                  .toHz = 6200,
                  .seconds = 0.08f,
                  .attack = 0.001f,
                  .volume = 0.15f}},
                0.3f);
        case Sound::ShotLightning:  // a falling zap
            // Saw and square fall together, but the square stops at 0.12 s and leaves the last
            // 0.04 s to the saw. The noise lasts 0.05 s and marks only the strike.
            return engine::Synth::make({{.wave = Wave::Saw,
                                         .fromHz = 1400,
                                         .toHz = 220,
                                         .seconds = 0.16f,
                                         .volume = 0.7f,
                                         .lowPassHz = 5000},
                                        {.wave = Wave::Square,
                                         .fromHz = 900,
                                         .toHz = 150,
                                         .seconds = 0.12f,
                                         .volume = 0.4f,
                                         .lowPassHz = 3000},
                                        {.wave = Wave::Noise,
                                         .fromHz = 12000,
                                         .toHz = 6000,
                                         .seconds = 0.05f,
                                         .volume = 0.3f,
                                         .lowPassHz = 6000}},
                                       0.38f);
        case Sound::Hit:  // a dull knock
            // The low cutoff of 1800 Hz on the noise is what keeps the knock dull; raising it
            // brings the sound nearer to the bullet's pop, which has the same two layers.
            return engine::Synth::make(
                {{.fromHz = 220, .toHz = 70, .seconds = 0.1f, .attack = 0.001f},
                 {.wave = Wave::Noise,
                  .fromHz = 8000,
                  .toHz = 3000,
                  .seconds = 0.04f,
                  .volume = 0.5f,
                  .lowPassHz = 1800}},
                0.45f);
        case Sound::Money:  // a two-note coin
            // The second note starts at 0.06 s while the first lasts until 0.07 s. This overlap of
            // 0.01 s joins them into one coin sound without a gap, 0.28 s long in all.
            return engine::Synth::make({{.wave = Wave::Square,
                                         .fromHz = 988,
                                         .toHz = 988,
                                         .seconds = 0.07f,
                                         .volume = 0.6f,
                                         .lowPassHz = 4000},
                                        {.wave = Wave::Square,
                                         .fromHz = 1319,
                                         .toHz = 1319,
                                         .delay = 0.06f,
                                         .seconds = 0.22f,
                                         .lowPassHz = 4000}},
                                       0.28f);
        case Sound::Orb:  // a rising bloop
            // The quiet second tone starts and ends an octave above the first (880 over 440, 2640
            // over 1320 Hz), but it gets there in 0.14 s instead of 0.18 s and so runs ahead of
            // it.
            return engine::Synth::make(
                {{.fromHz = 440, .toHz = 1320, .seconds = 0.18f, .attack = 0.005f},
                 {.fromHz = 880, .toHz = 2640, .seconds = 0.14f, .volume = 0.3f}},
                0.4f);
        case Sound::Boost:  // a rising whoosh
            // The attacks are far longer than those of the shots, which makes the sound swell
            // instead of strike. The noise takes 0.08 s against the saw's 0.04 s, so the air comes
            // in behind the tone.
            return engine::Synth::make({{.wave = Wave::Saw,
                                         .fromHz = 110,
                                         .toHz = 440,
                                         .seconds = 0.45f,
                                         .attack = 0.04f,
                                         .volume = 0.7f,
                                         .lowPassHz = 1800},
                                        {.wave = Wave::Noise,
                                         .fromHz = 4000,
                                         .toHz = 12000,
                                         .seconds = 0.45f,
                                         .attack = 0.08f,
                                         .volume = 0.4f,
                                         .lowPassHz = 3000}},
                                       0.4f);
        case Sound::Jump:  // a springy rise
            // Both waves follow the same path from 300 to 900 Hz in the same time and are heard as
            // one voice. Change their pitches and lengths together, or they drift apart.
            return engine::Synth::make(
                {{.wave = Wave::Square,
                  .fromHz = 300,
                  .toHz = 900,
                  .seconds = 0.16f,
                  .volume = 0.5f,
                  .lowPassHz = 2500},
                 {.fromHz = 300, .toHz = 900, .seconds = 0.16f, .volume = 0.6f}},
                0.32f);
        case Sound::Land:  // a thud
            // Built like Hit but lower and longer, with its noise cut at 1200 Hz instead of 1800,
            // so that landing is not mistaken for a hit.
            return engine::Synth::make(
                {{.fromHz = 150, .toHz = 55, .seconds = 0.14f, .attack = 0.001f},
                 {.wave = Wave::Noise,
                  .fromHz = 5000,
                  .toHz = 2000,
                  .seconds = 0.06f,
                  .volume = 0.4f,
                  .lowPassHz = 1200}},
                0.5f);
        case Sound::Crash:  // a heavy smash with a low boom
            // The noise outlasts both low tones, 0.5 s against 0.4 and 0.3 s, so the smash trails
            // off as rubble after the boom. Both low tones fall to 40 Hz.
            return engine::Synth::make(
                {{.wave = Wave::Noise,
                  .fromHz = 7000,
                  .toHz = 1500,
                  .seconds = 0.5f,
                  .attack = 0.001f,
                  .lowPassHz = 2500},
                 {.fromHz = 120, .toHz = 40, .seconds = 0.4f, .attack = 0.001f, .volume = 0.9f},
                 {.wave = Wave::Square,
                  .fromHz = 80,
                  .toHz = 40,
                  .seconds = 0.3f,
                  .volume = 0.3f,
                  .lowPassHz = 600}},
                0.55f);
        case Sound::WallBreak:  // a crunch and falling debris
            // The two late bursts, at 0.09 and 0.16 s, are the debris, the second softer than the
            // first. They end by 0.19 s, inside the 0.3 s of the main crunch, so they need their
            // higher cutoff and sharp attack to stand out from it.
            return engine::Synth::make(
                {{.wave = Wave::Noise,
                  .fromHz = 9000,
                  .toHz = 3000,
                  .seconds = 0.3f,
                  .attack = 0.001f,
                  .volume = 0.8f,
                  .lowPassHz = 3500},
                 {.fromHz = 180, .toHz = 60, .seconds = 0.25f, .attack = 0.001f, .volume = 0.8f},
                 {.wave = Wave::Noise,
                  .fromHz = 10000,
                  .toHz = 10000,
                  .delay = 0.09f,
                  .seconds = 0.03f,
                  .attack = 0.001f,
                  .volume = 0.5f,
                  .lowPassHz = 4000},
                 {.wave = Wave::Noise,
                  .fromHz = 10000,
                  .toHz = 10000,
                  .delay = 0.16f,
                  .seconds = 0.03f,
                  .attack = 0.001f,
                  .volume = 0.35f,
                  .lowPassHz = 4000}},
                0.5f);
        case Sound::Evolve:  // a shimmering rise that ends on a sparkle
            // Both rising tones climb two octaves in the same 0.4 s, the square an octave above.
            // The sparkle enters at 0.3 s, before the rise is over, and rings on to 0.55 s; if the
            // rise is shortened, its delay has to move too.
            return engine::Synth::make(
                {{.fromHz = 400, .toHz = 1600, .seconds = 0.4f, .attack = 0.02f},
                 {.wave = Wave::Square,
                  .fromHz = 800,
                  .toHz = 3200,
                  .seconds = 0.4f,
                  .attack = 0.02f,
                  .volume = 0.25f,
                  .lowPassHz = 3000},
                 {.fromHz = 2093,
                  .toHz = 2093,
                  .delay = 0.3f,
                  .seconds = 0.25f,
                  .attack = 0.001f,
                  .volume = 0.6f}},
                0.35f);
        case Sound::Win:  // a four-note fanfare
            // Notes start 0.1 s apart and last 0.12 s, so each runs 0.02 s into the next and the
            // fanfare has no holes. The last is held for 0.28 s, doubled by a tone an octave below
            // (784 under 1568 Hz); those two share the delay of 0.3 s and must move together.
            return engine::Synth::make(
                {{.wave = Wave::Square,
                  .fromHz = 784,
                  .toHz = 784,
                  .seconds = 0.12f,
                  .volume = 0.7f,
                  .lowPassHz = 3000},
                 {.wave = Wave::Square,
                  .fromHz = 1047,
                  .toHz = 1047,
                  .delay = 0.1f,
                  .seconds = 0.12f,
                  .volume = 0.7f,
                  .lowPassHz = 3000},
                 {.wave = Wave::Square,
                  .fromHz = 1319,
                  .toHz = 1319,
                  .delay = 0.2f,
                  .seconds = 0.12f,
                  .volume = 0.7f,
                  .lowPassHz = 3000},
                 {.wave = Wave::Square,
                  .fromHz = 1568,
                  .toHz = 1568,
                  .delay = 0.3f,
                  .seconds = 0.28f,
                  .lowPassHz = 3000},
                 {.fromHz = 784, .toHz = 784, .delay = 0.3f, .seconds = 0.28f, .volume = 0.5f}},
                0.33f);
        case Sound::Refuse:  // a low falling two-note buzz
            // Here the notes are kept apart, unlike in Money: the first ends at 0.08 s and the
            // second starts at 0.09 s. The low cutoff takes the edge off the square waves.
            return engine::Synth::make({{.wave = Wave::Square,
                                         .fromHz = 233,
                                         .toHz = 220,
                                         .seconds = 0.08f,
                                         .attack = 0.004f,
                                         .lowPassHz = 1400},
                                        {.wave = Wave::Square,
                                         .fromHz = 175,
                                         .toHz = 165,
                                         .delay = 0.09f,
                                         .seconds = 0.12f,
                                         .attack = 0.004f,
                                         .lowPassHz = 1400}},
                                       0.3f);
        case Sound::Tap:  // a light click
            return engine::Synth::make(
                {{.fromHz = 1300, .toHz = 900, .seconds = 0.03f, .attack = 0.001f}}, 0.25f);
    }
    // Reached only by a value that has no case. Leaving out a default lets compilers warn when a
    // new Sound lacks its recipe.
    return {};
}

}  // namespace

void SoundBank::Awake() {
    engine::Audio& audio = engine::context::audio();
    // When the audio needs no samples, synthesis is skipped but an empty clip is still added for
    // each sound, so ids are handed out and playing takes the same path.
    const bool heard = audio.needsSamples();
    for (std::size_t i = 0; i < kSoundCount; ++i) {
        clips_[i] = audio.addClip(heard ? recipe(static_cast<Sound>(i)) : engine::AudioClip{});
    }
    // Has to follow the loop, which stores the id that is read here.
    audio.setTapClip(clipOf(Sound::Tap));
}

void SoundBank::play(Sound sound) {
    const SoundBank* bank = Instance();
    const engine::ClipId clip = bank ? bank->clipOf(sound) : engine::kNoClip;
    if (clip != engine::kNoClip) engine::context::audio().play(clip);
}

// Relies on the shots leading the Sound enum in element order: element 0 gives ShotBullet, element
// 3 ShotLightning. A new element needs its shot inserted before Hit, or it would play Hit. A
// negative element turns into a huge index and is refused.
void SoundBank::playShot(OrbTypes element) {
    const auto index = static_cast<std::size_t>(element);
    if (index < kOrbTypeNames.size()) play(static_cast<Sound>(index));
}

// Before Awake the array holds only zero-initialised entries, not ids from addClip, hence the
// awoken() test. It comes with a range check, so a bad value gives kNoClip instead of a read past
// the array.
engine::ClipId SoundBank::clipOf(Sound sound) const {
    const auto index = static_cast<std::size_t>(sound);
    return awoken() && index < kSoundCount ? clips_[index] : engine::kNoClip;
}

}  // namespace game

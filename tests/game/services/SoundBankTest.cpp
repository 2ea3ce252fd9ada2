/*
 * Checks the sound bank: the shape of its clips, which sound an element's shot plays, and when a
 * sound is heard at all. Every test has its own engine, and the bank's clips are read back through
 * that engine's audio backend by the id that clipOf gives. Most tests count plays on a recording
 * backend, while the switch tests render real output from a mixing one. Tests that replace the
 * backend do so before they first ask for the bank.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/render/ui/Button.h"
#include "game/services/SoundBank.h"
#include "game/ui/EX_UIManager.h"
#include "support/MixingAudio.h"
#include "support/Samples.h"
#include "support/SoundPlays.h"

namespace {

using game::Sound;
using game::SoundBank;
using testing_support::peak;

// A float, so that dividing a sample count by it gives seconds without integer truncation.
constexpr float kRate = static_cast<float>(engine::kAudioSampleRate);

// Root mean square of the first count samples: {0.3, -0.4} gives sqrt(0.25 / 2), about 0.354. The
// count must not be zero, which would divide by zero, nor exceed the number of samples.
double rms(const std::vector<float>& samples, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) sum += samples[i] * samples[i];
    return std::sqrt(sum / static_cast<double>(count));
}

class SoundBankTest : public testing::Test {
protected:
    // A fatal assertion can't be used in a function that returns a value, so a missing clip is
    // recorded as a failure and an empty clip is returned instead. That one is static because the
    // caller receives a reference.
    const engine::AudioClip& clip(Sound sound) {
        auto& audio = dynamic_cast<engine::RecordingAudio&>(engine.audio());
        const engine::AudioClip* found = audio.clip(SoundBank::Instance()->clipOf(sound));
        EXPECT_NE(found, nullptr);
        static const engine::AudioClip kNone;
        return found ? *found : kNone;
    }
    engine::Engine engine{1};
};

struct Named {
    const char* name;
    Sound sound;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Named& n, std::ostream* out) {
    *out << n.name;
}

// The names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores. A sound left out of this table is not covered by the tests that loop over it.
const Named kSounds[] = {
    {"ShotBullet", Sound::ShotBullet},
    {"ShotFire", Sound::ShotFire},
    {"ShotIce", Sound::ShotIce},
    {"ShotLightning", Sound::ShotLightning},
    {"Hit", Sound::Hit},
    {"Money", Sound::Money},
    {"Orb", Sound::Orb},
    {"Boost", Sound::Boost},
    {"Jump", Sound::Jump},
    {"Land", Sound::Land},
    {"Crash", Sound::Crash},
    {"WallBreak", Sound::WallBreak},
    {"Evolve", Sound::Evolve},
    {"Win", Sound::Win},
    {"Refuse", Sound::Refuse},
    {"Tap", Sound::Tap},
};

class EverySoundTest : public SoundBankTest, public testing::WithParamInterface<Named> {};

// Short and audible, never near full scale on its own (a few overlap during a run), and with no
// click where it starts or ends.
TEST_P(EverySoundTest, IsShortAudibleAndBeginsAndEndsQuietly) {
    const engine::AudioClip& made = clip(GetParam().sound);
    ASSERT_FALSE(made.samples.empty());
    EXPECT_LT(static_cast<float>(made.samples.size()) / kRate, 0.6f);
    // The samples are stored before gain, so the level that counts is the product: a peak of 0.8
    // at a gain of 0.5 is heard as 0.4.
    const float loudest = peak(made.samples) * made.gain;
    EXPECT_GE(loudest, 0.2f);
    EXPECT_LE(loudest, 0.6f);
    // Playback jumps from silence to the first sample and from the last back to silence; a large
    // value at either end would be that click.
    EXPECT_LT(std::fabs(made.samples.front()), 0.05f);
    EXPECT_LT(std::fabs(made.samples.back()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Sounds, EverySoundTest, testing::ValuesIn(kSounds),
                         [](const auto& named) { return std::string(named.param.name); });

TEST_F(SoundBankTest, EachElementsShotSoundsUnlikeTheOthers) {
    const Sound shots[] = {Sound::ShotBullet, Sound::ShotFire, Sound::ShotIce,
                           Sound::ShotLightning};
    for (Sound a : shots) {
        for (Sound b : shots) {
            if (a == b) continue;
            const engine::AudioClip& one = clip(a);
            const engine::AudioClip& other = clip(b);
            // Clips can differ in length, so only the stretch they share is compared.
            const std::size_t common = std::min(one.samples.size(), other.samples.size());
            std::vector<float> difference(common);
            for (std::size_t i = 0; i < common; ++i)
                difference[i] = one.samples[i] * one.gain - other.samples[i] * other.gain;
            const double louder = std::max(rms(one.samples, common) * one.gain,
                                           rms(other.samples, common) * other.gain);
            // The limit is relative to the louder clip, so quiet pairs are judged like loud ones.
            // Identical clips differ by 0, and the same clip at half volume by exactly half, which
            // still fails: a change of level alone isn't enough to pass.
            EXPECT_GT(rms(difference, common), 0.5 * louder)
                << static_cast<int>(a) << " against " << static_cast<int>(b);
        }
    }
}

TEST_F(SoundBankTest, EveryElementFiresItsOwnShot) {
    const std::pair<game::OrbTypes, Sound> shots[] = {
        {game::OrbTypes::Bullet, Sound::ShotBullet},
        {game::OrbTypes::Fire, Sound::ShotFire},
        {game::OrbTypes::Ice, Sound::ShotIce},
        {game::OrbTypes::Lightning, Sound::ShotLightning}};
    for (const auto& [element, sound] : shots) {
        SoundBank::playShot(element);
        EXPECT_EQ(testing_support::soundPlays(sound), 1) << static_cast<int>(sound);
    }
    // A broken element plays nothing, the one just past the last included (its index is the
    // first sound after the shots).
    for (const int broken : {4, 9}) {
        // Lightning was the last valid shot in the loop above, so it must still be the last clip
        // played after each broken element.
        SoundBank::playShot(static_cast<game::OrbTypes>(broken));
        EXPECT_EQ(dynamic_cast<engine::RecordingAudio&>(engine.audio()).lastPlayed(),
                  SoundBank::Instance()->clipOf(Sound::ShotLightning))
            << "element " << broken;
    }
    EXPECT_EQ(testing_support::soundPlays(Sound::Hit), 0);
}

TEST_F(SoundBankTest, TheBankIsMadeOnceAndOutlivesSceneLoads) {
    const SoundBank* bank = SoundBank::Instance();
    engine.setSceneBuilder([](engine::World&, const std::string&) {});
    engine.loadScene("Game");
    engine.loadScene("Game");
    EXPECT_EQ(SoundBank::Instance(), bank);
    const auto& audio = dynamic_cast<engine::RecordingAudio&>(engine.audio());
    // Ids start at 0, so the highest valid one is kSoundCount - 1. A bank made again by a scene
    // load would have added clips and filled the next id too.
    EXPECT_NE(audio.clip(static_cast<engine::ClipId>(game::kSoundCount - 1)), nullptr);
    EXPECT_EQ(audio.clip(static_cast<engine::ClipId>(game::kSoundCount)), nullptr);
}

// Headless, nothing is heard: the bank still names every sound, and plays still count, but no
// clip is synthesized.
TEST(SoundBankWithoutSound, NamesEverySoundWithoutMakingSamples) {
    engine::Engine engine{1};
    // Replaced before the bank is first asked for, so the bank meets only this silent backend.
    engine.setAudio(std::make_unique<engine::RecordingAudio>(false));
    const auto& audio = dynamic_cast<engine::RecordingAudio&>(engine.audio());
    for (const Named& named : kSounds) {
        const engine::AudioClip* made = audio.clip(SoundBank::Instance()->clipOf(named.sound));
        // Null would mean the sound has no entry at all; here the entry must exist and merely hold
        // no samples.
        ASSERT_NE(made, nullptr) << named.name;
        EXPECT_TRUE(made->samples.empty()) << named.name;
    }
    SoundBank::play(Sound::Hit);
    EXPECT_EQ(testing_support::soundPlays(Sound::Hit), 1);
}

TEST_F(SoundBankTest, InterfaceButtonsTapWhenTheyArePressed) {
    // The result is dropped: the call is there so that the bank exists before the first press.
    SoundBank::Instance();
    engine::GameObject& object = engine.world().createObject("Next");
    engine::Button& button = object.addComponent<engine::Button>();
    EXPECT_TRUE(button.press());
    EXPECT_EQ(testing_support::soundPlays(Sound::Tap), 1);
    button.interactable = false;
    EXPECT_FALSE(button.press());
    // Still 1, as a refused press must not add a tap.
    EXPECT_EQ(testing_support::soundPlays(Sound::Tap), 1);
}

// An empty saved value means that the setting is never written, which is a different case from a
// saved 0.
struct Switch {
    const char* name;
    std::optional<int> saved;
    bool sounds;
};

void PrintTo(const Switch& s, std::ostream* out) {
    *out << s.name;
}

class SoundSwitchTest : public SoundBankTest, public testing::WithParamInterface<Switch> {};

// Rendered as a device would play it: a shot is heard exactly when the saved switch is on.
TEST_P(SoundSwitchTest, AShotIsHeardOnlyWithTheSoundSwitchOn) {
    const Switch& c = GetParam();
    auto mixing = std::make_unique<testing_support::MixingAudio>();
    // Taken before the move below, which empties the pointer. The engine owns the backend from
    // then on, and the object itself stays at the same address.
    testing_support::MixingAudio& audio = *mixing;
    engine.setAudio(std::move(mixing));
    if (c.saved) engine.settings().setInt("SoundOn", *c.saved);
    // The interface applies the saved switch at the start of every scene.
    game::EX_UIManager::Instance()->SetSound();
    SoundBank::playShot(game::OrbTypes::Fire);
    EXPECT_EQ(audio.enabled(), c.sounds);
    // A tenth of a second is enough, since a shot is loud from early on.
    const float loudest = peak(audio.render(static_cast<std::size_t>(0.1f * kRate)));
    if (c.sounds) {
        EXPECT_GT(loudest, 0.1f);
    } else {
        // Compared with exact zero: a switched-off backend has to give true silence, not a faint
        // signal.
        EXPECT_EQ(loudest, 0.0f);
    }
}

// A missing value counts as on, but of the saved values tried only 1 does; 2 is treated like 0.
INSTANTIATE_TEST_SUITE_P(Saved, SoundSwitchTest,
                         testing::Values(Switch{"FreshInstall", std::nullopt, true},
                                         Switch{"On", 1, true}, Switch{"Off", 0, false},
                                         Switch{"NeitherOnNorOff", 2, false}),
                         [](const auto& s) { return std::string(s.param.name); });

TEST_F(SoundBankTest, TheSwitchAppliesAgainWhenTheSavedValueChanges) {
    SoundBank::Instance();
    engine.settings().setInt("SoundOn", 0);
    game::EX_UIManager::Instance()->SetSound();
    EXPECT_FALSE(engine.audio().enabled());
    // A play while switched off is dropped, not kept for later: after the switch goes back on, one
    // more play makes the count 1 and not 2.
    SoundBank::play(Sound::Money);
    EXPECT_EQ(testing_support::soundPlays(Sound::Money), 0);
    engine.settings().setInt("SoundOn", 1);
    game::EX_UIManager::Instance()->SetSound();
    SoundBank::play(Sound::Money);
    EXPECT_EQ(testing_support::soundPlays(Sound::Money), 1);
}

}  // namespace

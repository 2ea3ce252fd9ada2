/*
 * Checks the engine hum's pitch and loudness against the kart's speed and the state of the run.
 * The first tests use a bare world: they set the kart's speed, call Update() by hand and read back
 * what the recording audio was given. The last test drives the whole game through the shop fixture
 * and follows the hum from the start button to the reward screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "game/core/EX_GameManager.h"
#include "game/economy/ShopFixture.h"
#include "game/player/EngineHum.h"
#include "game/player/PlayerController.h"

namespace {

using game::EngineHum;

// The hum's object and a bare kart the game manager points at; the hum's frame step is called
// by hand, so nothing else of the game needs to run.
class EngineHumTest : public testing::Test {
protected:
    EngineHumTest() {
        hum = &engine.world().createObject("EngineSound").addComponent<EngineHum>();
        kart = &engine.world().createObject("Kart").addComponent<game::PlayerController>();
        game::EX_GameManager::Instance()->player = engine::Ref(kart);
    }
    engine::RecordingAudio& audio() {
        // A cast to a reference throws if the engine has another kind of audio, so a wrong set-up
        // fails here and not in a later reading.
        return dynamic_cast<engine::RecordingAudio&>(engine.audio());
    }

    engine::Engine engine{1};
    EngineHum* hum = nullptr;
    game::PlayerController* kart = nullptr;
};

struct Pace {
    // Also becomes part of the test's name, so it must be unique and made of letters and digits
    // only.
    const char* name;
    float speed;
    float frequency;
    float loudness;
};

// Found by GoogleTest when it prints a parameter; without it a failure would show the struct's raw
// bytes.
void PrintTo(const Pace& p, std::ostream* out) {
    *out << p.name;
}

class EngineHumPaceTest : public EngineHumTest, public testing::WithParamInterface<Pace> {};

// Both values rise in a straight line with the size of the speed over the top speed, held at one.
// At 12 of 24 the share is 0.5, giving 55 + 0.5 * 95 = 102.5 Hz and 0.35 + 0.5 * 0.45 = 0.575. A
// speed of 60 gives the top values, and -12 sounds the same as 12.
TEST_P(EngineHumPaceTest, PitchAndLoudnessFollowTheKartsSpeed) {
    const Pace& p = GetParam();
    kart->currentSpeed = p.speed;
    hum->Update();
    EXPECT_FLOAT_EQ(audio().humFrequency(), p.frequency);
    EXPECT_FLOAT_EQ(audio().humLoudness(), p.loudness);
}

// Idle 55 Hz at 0.35, top 150 Hz at 0.8 from 24 units a second.
INSTANTIATE_TEST_SUITE_P(Speeds, EngineHumPaceTest,
                         testing::Values(Pace{"StandingStill", 0, 55, 0.35f},
                                         Pace{"HalfWay", 12, 102.5f, 0.575f},
                                         Pace{"TopSpeed", 24, 150, 0.8f},
                                         Pace{"FasterThanTop", 60, 150, 0.8f},
                                         Pace{"Backwards", -12, 102.5f, 0.575f}),
                         [](const auto& p) { return std::string(p.param.name); });

// The share of the top speed would be a division by zero here; the hum must give the idle note
// instead.
TEST_F(EngineHumTest, AZeroTopSpeedKeepsTheIdleNote) {
    hum->TopSpeed = 0;
    kart->currentSpeed = 10;
    hum->Update();
    EXPECT_FLOAT_EQ(audio().humFrequency(), 55.0f);
}

TEST_F(EngineHumTest, AFinishedRunLeavesTheIdleNoteWhateverTheLastSpeed) {
    // At this speed a running game would give the top note, so the idle note can only come from
    // the finished run.
    kart->currentSpeed = 24;
    game::EX_GameManager::Instance()->GameFinished = true;
    hum->Update();
    EXPECT_FLOAT_EQ(audio().humFrequency(), 55.0f);
    EXPECT_FLOAT_EQ(audio().humLoudness(), 0.35f);
}

TEST_F(EngineHumTest, FallsSilentWithoutAKartAndWhenSwitchedOff) {
    kart->currentSpeed = 24;
    hum->Update();
    // Proves that the hum was sounding, so that the silence below is a change. Switching off must
    // silence it without another Update().
    EXPECT_GT(audio().humLoudness(), 0.0f);
    hum->setEnabled(false);
    EXPECT_EQ(audio().humLoudness(), 0.0f);

    // Switched on again first, so that only the destroyed kart can cause the silence.
    hum->setEnabled(true);
    engine.world().destroy(kart->gameObject());
    hum->Update();
    EXPECT_EQ(audio().humLoudness(), 0.0f);
}

// The shipped game from Start through a finish to the reward screen.
class EngineHumRunTest : public testing_support::ShopFixture {
protected:
    engine::RecordingAudio& audio() {
        return dynamic_cast<engine::RecordingAudio&>(engine.audio());
    }
};

TEST_F(EngineHumRunTest, DrivesThenIdlesOnceTheKartStopsAndFallsSilentOnTheRewardScreen) {
    open();
    const EngineHum& hum = *engine.world().findObjectOfType<EngineHum>();
    ASSERT_TRUE(press("Start"));
    seconds(2.0f);
    // The expected values are read from the hum in the scene and not written as numbers, so the
    // test holds if the scene gives it other idle settings.
    EXPECT_GT(audio().humLoudness(), hum.IdleLoudness) << "driving";
    kart().FinishRun();
    frames(2);
    EXPECT_FLOAT_EQ(audio().humLoudness(), hum.IdleLoudness) << "the kart has stopped";
    EXPECT_FLOAT_EQ(audio().humFrequency(), hum.IdleFrequency);
    seconds(3.5f);  // the win, and Continue a second after the panel
    EXPECT_FLOAT_EQ(audio().humLoudness(), hum.IdleLoudness) << "the level-complete panel";
    ASSERT_TRUE(press("Continue"));
    frames(1);
    EXPECT_EQ(audio().humLoudness(), 0.0f) << "the reward screen";
}

}  // namespace

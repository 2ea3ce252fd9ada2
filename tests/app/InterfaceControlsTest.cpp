/*
 * Presses each of 25 control names on each of six screens, 150 pairs in all, then checks the log,
 * the saved settings and the scene. kStates pairs a screen's name with the function that brings a
 * loaded scene there; the test takes one such pair as its parameter and loops over the controls.
 * Each press gets a new engine with the same level and money set before the scene loads, so one
 * press does not build on another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/ui/Button.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "game/core/EX_GameManager.h"
#include "game/core/EX_LevelManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/EX_UIManager.h"

namespace {

using game::EX_GameManager;
using game::EX_UIManager;

// Every control name a script or a player can press.
const char* const kControls[] = {
    "Start",         "Buy:KartUp", "Buy:Rate",   "Buy:Bullet",     "Buy:Income",
    "Reward:KartUp", "Continue",   "Next",       "Replay",         "Home",
    "Haptic",        "Sound",      "Play",       "Revive",         "Skip",
    "CheatLeft",     "CheatRight", "CheatClose", "CheatAddMoney",  "CheatNext",
    "CheatPrev",     "CheatReset", "CheatSpeed", "CheatSpeedMode", "CheatAds"};

// reach is a plain function pointer, so the lambdas in kStates cannot capture anything; they get
// at the managers through Instance(), after the scene has loaded and run one frame.
struct ScreenState {
    const char* name;
    void (*reach)(engine::Engine&);
};

void frames(engine::Engine& e, int count) {
    for (int i = 0; i < count; ++i) e.frame(1.0f / 60.0f);
}

// A name with no button behind it is passed over silently, so such a pair still checks the frames
// that follow.
void press(const char* control) {
    if (engine::Button* button = engine::Button::findByName(control)) button->press();
}

const ScreenState kStates[] = {
    {"StartScreen", [](engine::Engine&) {}},
    {"Run",
     [](engine::Engine& e) {
         EX_GameManager::Instance()->StartGame();
         frames(e, 60);
     }},
    {"LevelComplete",
     [](engine::Engine& e) {
         EX_GameManager::Instance()->Win();
         frames(e, 90);
     }},
    {"Reward",
     [](engine::Engine& e) {
         EX_GameManager::Instance()->Win();
         frames(e, 90);
         press("Continue");
         frames(e, 90);
     }},
    {"GameOver", [](engine::Engine&) { EX_GameManager::Instance()->Lose(); }},
    {"ReviveCountdown",
     [](engine::Engine& e) {
         EX_UIManager::Instance()->ShowRevivePanel();
         frames(e, 30);
     }},
};

// The shipped game scene at its second level, brought to one screen of the interface.
class InterfaceControlsTest : public ::testing::TestWithParam<ScreenState> {
protected:
    void SetUp() override {
        engine::Log::setConsoleEnabled(false);
        engine::registerEngineComponents();
        game::registerGameComponents();
    }
    void TearDown() override { engine::Log::setConsoleEnabled(true); }
};

// Whatever is pressed on whatever screen: no error, the saved progress stays sane (the level moves
// by one at most and never below 0, the money stays a number not below 0) and the scene that
// follows is whole.
TEST_P(InterfaceControlsTest, EveryControlPressedDoesNothingHarmful) {
    for (const char* control : kControls) {
        SCOPED_TRACE(std::string(GetParam().name) + " / " + control);
        // Destruction runs in reverse order: the engine goes first, while the loader it was given
        // by address and the recorder still exist.
        engine::LogRecorder log;
        engine::SceneLoader loader;
        engine::Engine e(5);
        e.setAssetLoader(&loader);
        e.setSceneBuilder(engine::makeSceneBuilder(loader));
        e.settings().setInt("level", 1);
        e.settings().setFloat("Currency", 50);
        e.loadScene("Game");
        frames(e, 1);
        GetParam().reach(e);
        // Read after reach, so a level change made on the way to the screen is not blamed on the
        // control. From 1, the checks below accept 0, 1 or 2.
        const int levelBefore = e.settings().getInt("level", 0);
        const auto loadsBefore = e.sceneLoads();

        press(control);
        frames(e, 120);

        for (const auto& line : log.lines)
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        const int level = e.settings().getInt("level", 0);
        EXPECT_GE(level, 0);
        EXPECT_LE(std::abs(level - levelBefore), 1);
        const float money = e.settings().getFloat("Currency", 0);
        EXPECT_FALSE(std::isnan(money));
        EXPECT_GE(money, 0.0f);
        const EX_UIManager* ui = EX_UIManager::Instance();
        const EX_GameManager* game = EX_GameManager::Instance();
        ASSERT_TRUE(ui && game);
        EXPECT_TRUE(game->player) << "the kart is there";
        // With no new scene loaded, the old one may be in any state, so the checks for a fresh
        // scene do not apply.
        if (e.sceneLoads() == loadsBefore) continue;
        EXPECT_EQ(game::EX_LevelManager::Instance()->currentLevelNumber, level);
        EXPECT_EQ(game->state, EX_GameManager::STATE::Pause);
        EXPECT_FALSE(ui->levelCompletePanel->activeSelf()) << "a fresh scene shows no result";
    }
}

// The screen names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, InterfaceControlsTest, ::testing::ValuesIn(kStates),
                         [](const auto& screen) { return std::string(screen.param.name); });

}  // namespace

/*
 * Checks the interface manager's buttons, keys, panels and saved switches against a loaded
 * interface. A test usually prepares the saved settings, loads the interface, presses a button or
 * key, lets frames or seconds pass, and then reads the panels, the settings and the count of scene
 * loads. Settings written before a load shape the scene, while those written after it are seen
 * only by what the test does next.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/ui/UiFixture.h"
#include "game/core/EX_LevelManager.h"
#include "game/economy/EX_CurrencyManager.h"
#include "game/economy/EX_IncrementalManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/InterfaceFixture.h"

namespace uitest {
namespace {

using engine::Key;
using STATE = game::EX_GameManager::STATE;

// Counts how often its object was shown.
class ShownCounter : public engine::Behaviour {
public:
    int shown = 0;
    void OnEnable() override { ++shown; }
};

class UIManagerTest : public InterfaceFixture {
protected:
    UIManagerTest() { engine.setInputSource(&input); }
    // The engine belongs to the base fixture and outlives the input member, so it must let go of
    // the pointer here, while the member still exists.
    ~UIManagerTest() override { engine.setInputSource(nullptr); }

    void startAtLevel(int level) {
        // The level has to be saved first, since loading builds the level that the save names.
        saved().setInt("level", level);
        loadInterface();
    }
    // Levels start at 0, so -1 can only mean that nothing is stored.
    int savedLevel() { return saved().getInt("level", -1); }
    int builtLevel() { return game::EX_LevelManager::Instance()->currentLevelNumber; }
    // Plays a key press over two frames, down in the first and up in the second, so no key stays
    // held for a later case. The captured list is only a view of the caller's array, so both
    // actions have to run before this method returns.
    void keys(std::initializer_list<Key> held, Key tapped) {
        input.action = [held, tapped](engine::Input& in) {
            for (Key k : held) in.pressKey(k);
            in.pressKey(tapped);
        };
        frames(1);
        input.action = [held, tapped](engine::Input& in) {
            for (Key k : held) in.releaseKey(k);
            in.releaseKey(tapped);
        };
        frames(1);
    }

    OneShotInput input;
};

// The saved level counts from 0 and the label from 1, so level 11 reads RACE 12.
TEST_F(UIManagerTest, LevelLabelsShowTheOneBasedRaceNumber) {
    const struct {
        int level;
        const char* text;
    } cases[] = {{0, "RACE 1"}, {2, "RACE 3"}, {11, "RACE 12"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        startAtLevel(c.level);
        ui->SetLevelNumber();
        EXPECT_EQ(ui->levelTxts[0]->text, c.text);
    }
}

// A replay must store the level that was played, whether the run was won, lost or still going. The
// wipe case guards the lower end: with the save gone the level reads as 0, and a step back from
// there would give -1, so 0 is expected.
TEST_F(UIManagerTest, ReplayPlaysTheSameLevelAgainAndNeverStoresBelowZero) {
    const struct {
        const char* name;
        int level;
        void (*end)(game::EX_GameManager&, engine::Settings&);
        int stored;
    } cases[] = {
        {"after a win", 2, [](game::EX_GameManager& g, engine::Settings&) { g.Win(); }, 2},
        {"after a loss", 2, [](game::EX_GameManager& g, engine::Settings&) { g.Lose(); }, 2},
        {"before the run ends", 2, [](game::EX_GameManager&, engine::Settings&) {}, 2},
        {"after a win and a wipe", 0,
         [](game::EX_GameManager& g, engine::Settings& s) {
             g.Win();
             s.deleteAll();
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startAtLevel(c.level);
        c.end(game(), saved());
        // The cases share one engine whose count keeps growing, so it is read just before the
        // press and only the difference is checked.
        const auto loads = engine.sceneLoads();
        ui->ReplayButton();
        EXPECT_EQ(saved().getInt("level", 0), c.stored);
        frames(1);
        EXPECT_EQ(engine.sceneLoads(), loads + 1) << "the scene is loaded again";
        EXPECT_EQ(builtLevel(), c.stored);
    }
}

// Starting from level 1, the win and the button together must move on by one level, not two.
TEST_F(UIManagerTest, NextAfterAWinBuildsTheFollowingLevel) {
    startAtLevel(1);
    game().Win();
    ui->NextLevelButton();
    frames(1);
    EXPECT_EQ(builtLevel(), 2);
}

TEST_F(UIManagerTest, ArrowKeysMoveBetweenLevelsButNotBelowTheFirst) {
    const struct {
        const char* name;
        int level;
        Key key;
        int stored;  // -1: nothing stored
        bool reloads;
    } cases[] = {{"left at the first level", 0, Key::Left, -1, false},
                 {"left", 3, Key::Left, 2, true},
                 {"right", 0, Key::Right, 1, true},
                 {"right past the list has no bound", 40, Key::Right, 41, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadInterface();
        // Setting the number by hand allows levels such as 40 without a save for them. The wipe
        // after it makes sure that a stored level can only come from the key press.
        game::EX_LevelManager::Instance()->currentLevelNumber = c.level;
        saved().deleteAll();
        const auto loads = engine.sceneLoads();
        keys({}, c.key);
        EXPECT_EQ(savedLevel(), c.stored);
        EXPECT_EQ(engine.sceneLoads(), loads + (c.reloads ? 1 : 0));
    }
}

// The same win at level 3 is replayed twice: R alone keeps the level at 3, while holding left
// shift wipes the saves first and so ends at level 0.
TEST_F(UIManagerTest, RKeyReplaysAndLeftShiftWithRWipesTheSavesFirst) {
    startAtLevel(3);
    game().Win();
    keys({}, Key::R);
    EXPECT_EQ(savedLevel(), 3) << "r replays the level just won";

    startAtLevel(3);
    saved().setFloat("Currency", 500);
    game().Win();
    keys({Key::LeftShift}, Key::R);
    // The fallback of -1 shows that a 0 is really stored after the wipe, because a missing key
    // would read as -1.
    EXPECT_FLOAT_EQ(saved().getFloat("Currency", -1), 0.0f) << "the money was wiped";
    EXPECT_EQ(savedLevel(), 0) << "the replay after the wipe stores no level below 0";
    EXPECT_EQ(builtLevel(), 0);
}

// One income level of 0.2 gives a factor of 1.2, so 125 collected shows as 150, and the saved 40
// grows to 40 + 150 = 190.
TEST_F(UIManagerTest, WonRunShowsAndCreditsItsMoneyTimesTheIncome) {
    startAtLevel(0);
    game::Incremental* income = game::EX_IncrementalManager::Instance()->FindIncremental("Income");
    income->IncreaseAmount = 0.2f;
    income->level = 1;
    // Written after the load, so the balance that the win adds to is known to be 40.
    saved().setFloat("Currency", 40);
    game::EX_CurrencyManager::Instance()->InGameMoney = 125;
    game().Win();
    EXPECT_EQ(ui->levelCollectedMoneyText->text, "150");
    EXPECT_FLOAT_EQ(saved().getFloat("Currency", 0), 190);
    EXPECT_TRUE(ui->levelCompletePanel->activeSelf());
    EXPECT_TRUE(ui->confetti->activeSelf());
    EXPECT_FALSE(ui->playUi->activeSelf());
}

TEST_F(UIManagerTest, WinScreensLeadFromTheUpgradeStripToContinueToRewardToNext) {
    startAtLevel(0);
    game().Win();
    seconds(0.5f);
    EXPECT_NEAR(ui->Incrementals->transform().localPosition().x, 0.0f, 1e-3f);
    EXPECT_FALSE(ui->cntIncButton->activeSelf()) << "continue waits a second";
    // This brings the time since the win to 1.05 seconds, just past the one second wait.
    seconds(0.55f);
    ASSERT_TRUE(ui->cntIncButton->activeSelf());

    ui->ShowReward();
    EXPECT_FALSE(ui->cntIncButton->activeSelf());
    EXPECT_TRUE(ui->reward->activeSelf());
    // After 0.3 seconds the strip has slid out to one and a half screen widths, and the next
    // button is still waiting. The 0.75 seconds further down bring the total to 1.05, when that
    // button must be up.
    seconds(0.3f);
    EXPECT_NEAR(ui->Incrementals->transform().localPosition().x,
                1.5f * static_cast<float>(engine.input().screenWidth()), 1e-2f);
    EXPECT_FALSE(ui->nextLevelButton->activeSelf());
    seconds(0.75f);
    EXPECT_TRUE(ui->nextLevelButton->activeSelf());
}

TEST_F(UIManagerTest, HapticsSwitchedOffThenOnStoresZeroThenOneAndBuzzesOnce) {
    loadInterface();
    // Drops whatever loading recorded, so the count of three below covers the two presses alone.
    haptics().events.clear();
    ui->HapticButton();
    EXPECT_EQ(saved().getInt("HapticOn", -1), 0);
    EXPECT_FALSE(haptics().enabled());
    // Entry 0 is the picture for off and entry 1 the one for on, so exactly one of them shows
    // after a press.
    EXPECT_TRUE(ui->HapticButtonUIs[0]->activeSelf());
    EXPECT_FALSE(ui->HapticButtonUIs[1]->activeSelf());

    ui->HapticButton();
    EXPECT_EQ(saved().getInt("HapticOn", -1), 1);
    EXPECT_TRUE(haptics().enabled());
    EXPECT_FALSE(ui->HapticButtonUIs[0]->activeSelf());
    EXPECT_TRUE(ui->HapticButtonUIs[1]->activeSelf());
    ASSERT_EQ(haptics().events.size(), 3u);  // stop, stop, the buzz
    const auto& buzz = haptics().events.back();
    EXPECT_EQ(buzz.what, "constant");
    EXPECT_FLOAT_EQ(buzz.amplitude, 0.25f);
    EXPECT_FLOAT_EQ(buzz.frequency, 0.22f);
    EXPECT_FLOAT_EQ(buzz.duration, 0.2f);
}

TEST_F(UIManagerTest, SoundSwitchSilencesTheGameAndLeavesHapticsAlone) {
    saved().setInt("SoundOn", 0);
    loadInterface();
    ui->SetSound();
    EXPECT_FALSE(engine.audio().enabled()) << "the saved switch is applied";
    EXPECT_TRUE(ui->SoundButtonUIs[0]->activeSelf());
    ui->SoundButton();
    EXPECT_EQ(saved().getInt("SoundOn", -1), 1);
    EXPECT_TRUE(engine.audio().enabled());
    EXPECT_TRUE(ui->SoundButtonUIs[1]->activeSelf());
    // The fallback of -1 proves that the haptics key was never written, although switching the
    // sound on does buzz.
    EXPECT_EQ(saved().getInt("HapticOn", -1), -1);
    EXPECT_EQ(haptics().events.back().what, "constant");
}

// The loop stops each countdown halfway to compare what the buttons do, and the part after it lets
// a fresh one run its full three seconds.
TEST_F(UIManagerTest, ReviveCountdownEndsInGameOverUnlessRevivedOrSkipped) {
    const struct {
        const char* name;
        void (*press)(game::EX_UIManager&);
        int gameOversAtOnce;
    } cases[] = {{"left to run out", nullptr, 0},
                 {"skipped", [](game::EX_UIManager& u) { u.SkipButton(); }, 1},
                 {"revived", [](game::EX_UIManager& u) { u.ReviveButton(); }, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadInterface();
        ShownCounter& gameOver = ui->gameOverPanel->addComponent<ShownCounter>();
        ui->ShowRevivePanel();
        EXPECT_TRUE(ui->revivePanel->activeSelf());
        EXPECT_FLOAT_EQ(ui->fillbar->fillAmount, 0.0f);
        seconds(1.5f);
        EXPECT_GT(ui->fillbar->fillAmount, 0.0f);
        if (c.press) c.press(*ui);
        EXPECT_EQ(gameOver.shown, c.gameOversAtOnce);
        if (!c.press) continue;
        EXPECT_FALSE(ui->revivePanel->activeSelf());
        // The counter rises when the panel is shown, so the panel is hidden again to let a second
        // showing register. With 1.5 seconds already gone, two more pass the three second end.
        ui->gameOverPanel->setActive(false);
        seconds(2.0f);
        EXPECT_EQ(gameOver.shown, c.gameOversAtOnce) << "the countdown was stopped";
        EXPECT_EQ(game().state, STATE::Pause) << "nothing else changes";
    }
    loadInterface();
    ShownCounter& gameOver = ui->gameOverPanel->addComponent<ShownCounter>();
    ui->ShowRevivePanel();
    // Just past three seconds the bar is full and game over has been shown once, not again in
    // later frames.
    seconds(3.1f);
    EXPECT_EQ(gameOver.shown, 1);
    EXPECT_FLOAT_EQ(ui->fillbar->fillAmount, 1.0f);
    EXPECT_FALSE(ui->revivePanel->activeSelf());
    EXPECT_FALSE(ui->playUi->activeSelf());
}

TEST_F(UIManagerTest, PlayButtonUnfreezesTimeAndHidesItself) {
    loadInterface();
    engine.time().setTimeScale(0.0f);
    ui->PlayButton();
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(ui->playButton->activeSelf());
}

TEST_F(UIManagerTest, ProgressBarFollowsTheKartToTheFinishLine) {
    loadInterface();
    engine::GameObject& finish = engine.world().createObject("FinishLine");
    finish.setTag("Finish");
    finish.transform().setPosition({0, 1, 100});
    engine::GameObject& bar = engine.world().createObject("Progress");
    ui->progressionSlider = engine::Ref(&bar.addComponent<engine::Slider>());
    // Called by hand because the finish line and the slider were made after the interface was
    // loaded.
    ui->Start();
    game::PlayerController& kart = *game().player;
    kart.transform().setPosition({0, 1, 25});
    frames(1);
    EXPECT_FLOAT_EQ(ui->progressionSlider->value(), 0.0f) << "still while the run waits";
    game().StartGame();
    // Placed again after the start so the bar is measured from a known spot: 25 of 100 units gives
    // 0.25, and the tolerance leaves room for movement within the frame.
    kart.transform().setPosition({0, 1, 25});
    frames(1);
    EXPECT_NEAR(ui->progressionSlider->value(), 0.25f, 0.01f);
    // 130 of 100 units would be 1.3, so the value has to be held at 1.
    kart.transform().setPosition({0, 1, 130});
    frames(1);
    EXPECT_FLOAT_EQ(ui->progressionSlider->value(), 1.0f) << "past the line the bar stays full";
}

}  // namespace
}  // namespace uitest

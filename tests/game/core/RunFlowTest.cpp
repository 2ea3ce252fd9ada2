/*
 * Follows a run through its states, from Pause to Play and on to Win or Lose, and checks what each
 * end saves, reports, shows and sounds. It then covers what surrounds a run: delayed steps that
 * follow game time, managers replaced or kept across scene reloads, and managers that answer null
 * once the engine has quit. Most tests load the scene, drive the game manager directly and let
 * simulated time pass; the singleton lifetime test builds its own engines, and the angle tests
 * call static functions only.
 */
#include <gtest/gtest.h>

#include "game/core/EX_GameManager.h"
#include "game/core/EX_TimeManager.h"
#include "game/economy/DPManager.h"
#include "game/economy/EX_CurrencyManager.h"
#include "game/economy/EX_IncrementalManager.h"
#include "game/economy/PlayerStatManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/EX_UIManager.h"
#include "support/GameFixture.h"
#include "support/SoundPlays.h"

namespace {

using game::EX_GameManager;
using STATE = EX_GameManager::STATE;

class RunFlowTest : public testing_support::GameFixture {
protected:
    int reports(const std::string& name) {
        int n = 0;
        // The comparison adds 1 for a matching name and 0 otherwise.
        for (const auto& e : analytics().events) n += e.name == name;
        return n;
    }
};

TEST_F(RunFlowTest, SceneStartsInPauseAndReportsTheLevelStart) {
    loadGame();
    EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Pause);
    ASSERT_EQ(reports("level_started"), 1);
    // The event carries the one-based level number, so the first level, saved as 0, reports 1.
    EXPECT_EQ(analytics().events[0].parameters.at(0).second, engine::AnalyticsValue(1));
}

TEST_F(RunFlowTest, StartGameSwitchesToPlayAndRampsTheKartSpeedOverOneSecond) {
    loadGame();
    EX_GameManager* manager = EX_GameManager::Instance();
    game::PlayerController* kart = manager->player.get();
    // Set before StartGame, so that the ramp it starts has 12 as its end value.
    kart->CarSpeed = 12;
    manager->StartGame();
    EXPECT_EQ(manager->state, STATE::Play);
    EXPECT_TRUE(manager->GameStarted);
    EXPECT_TRUE(kart->RotateWheels);
    // Out-quad gives 1 - (1 - t)^2, so at half time the speed is near 0.75 * 12 = 9. A linear ramp
    // would be near 6 here, which is why the lower bound sits there.
    seconds(0.5f);
    EXPECT_GT(kart->currentSpeed, 6.0f) << "out-quad is past halfway at half time";
    EXPECT_LT(kart->currentSpeed, 12.0f);
    // With the first half second this makes 1.1 seconds, just past the end of the ramp.
    seconds(0.6f);
    EXPECT_FLOAT_EQ(kart->currentSpeed, 12.0f);
    EXPECT_GT(kart->transform().position().z, 0.0f) << "the kart drives while the state is Play";
}

TEST_F(RunFlowTest, WinTwiceAdvancesTheLevelAndReportsOnlyOnce) {
    loadGame();
    EX_GameManager* manager = EX_GameManager::Instance();
    manager->StartGame();
    manager->Win();
    manager->Win();
    // The first end of a run stands: a Lose after a Win must change neither the state nor the
    // reports.
    manager->Lose();
    EXPECT_EQ(manager->state, STATE::Win);
    EXPECT_EQ(saved().getInt("level", 0), 1);
    EXPECT_EQ(reports("level_completed"), 1);
    EXPECT_EQ(reports("level_failed"), 0);
    EXPECT_TRUE(game::EX_UIManager::Instance()->levelCompletePanel->activeSelf());
}

TEST_F(RunFlowTest, AWinSoundsTheFanfareOnce) {
    loadGame();
    EX_GameManager* manager = EX_GameManager::Instance();
    manager->StartGame();
    // Nothing may have played by now, or the count of 1 below would not prove that it came from
    // the win.
    EXPECT_EQ(testing_support::soundPlays(game::Sound::Win), 0);
    manager->Win();
    manager->Win();
    EXPECT_EQ(testing_support::soundPlays(game::Sound::Win), 1);
}

TEST_F(RunFlowTest, LoseBeforeStartGameShowsGameOverAndKeepsTheLevel) {
    loadGame();
    EX_GameManager::Instance()->Lose();
    EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Lose);
    EXPECT_TRUE(game::EX_UIManager::Instance()->gameOverPanel->activeSelf());
    EXPECT_EQ(reports("level_failed"), 1);
    // Looks for the key itself, because reading it with a default of 0 could not tell an unwritten
    // level from a saved 0.
    EXPECT_FALSE(saved().hasKey("level"));
}

TEST_F(RunFlowTest, DelayedWinWaitsWhileTimeIsFrozen) {
    loadGame();
    game::EX_TimeManager::After(2.0f, [] { EX_GameManager::Instance()->Win(); });
    engine.time().setTimeScale(0.0f);
    // Far longer than the two-second delay, so a timer running on real time would have fired by
    // now.
    seconds(5.0f);
    EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Pause);
    engine.time().setTimeScale(1.0f);
    // The frozen stretch counts for nothing: 1.9 seconds are still short of the delay, and the
    // next 0.2 bring the total to 2.1.
    seconds(1.9f);
    EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Pause);
    seconds(0.2f);
    EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Win);
}

TEST_F(RunFlowTest, ReloadCancelsPendingDelayedSteps) {
    loadGame();
    bool ran = false;
    game::EX_TimeManager::After(0.5f, [&ran] { ran = true; });
    engine.requestSceneReload();
    // Twice the delay, so a step that outlived the reload would have run and set the flag.
    seconds(1.0f);
    EXPECT_FALSE(ran);
}

TEST_F(RunFlowTest, TwoReloadsInARowEachFindTheNewScenesManager) {
    loadGame();
    for (int reload = 0; reload < 2; ++reload) {
        // A Ref tests false once its object is destroyed. A raw pointer could not show that, and
        // the new manager might even reuse the old address.
        engine::Ref<EX_GameManager> before(EX_GameManager::Instance());
        engine.requestSceneReload();
        frames(1);
        EXPECT_FALSE(before) << "the old scene's manager is gone";
        EX_GameManager* now = EX_GameManager::Instance();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->gameObject().name(), "GameManager");
        EXPECT_EQ(now->state, STATE::Pause);
    }
}

TEST_F(RunFlowTest, MissingManagerIsMadeOnceAndSurvivesReloads) {
    // Must come before loadGame, which builds the scene from this flag.
    withDPManager = false;
    loadGame();
    game::DPManager* made = game::DPManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "DPManager (Singleton)");
    EXPECT_EQ(made->Levels, "1,2,3,4,5");
    EXPECT_FLOAT_EQ(made->GateMaxEarn, 200.0f);
    engine.requestSceneReload();
    frames(2);
    // The same pointer after a reload shows that the made manager outlives the scene, unlike the
    // game manager of the test above.
    EXPECT_EQ(game::DPManager::Instance(), made);
}

TEST_F(RunFlowTest, QuitMakesThatManagerClassAnswerNullWithAWarning) {
    loadGame();
    engine.quit();
    EXPECT_EQ(EX_GameManager::Instance(), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                             "[Singleton] Instance 'EX_GameManager' already destroyed. "
                             "Returning null."));
}

TEST_F(RunFlowTest, QuitLeavesClassesWithoutLiveObjectsAlone) {
    loadGame();
    engine.world().destroy(game::DPManager::Instance()->gameObject());
    // Lets the destruction go through first, so that the quit finds no live DPManager.
    frames(1);
    engine.quit();
    // No DPManager was alive at quit, so it is made afresh rather than refused.
    EXPECT_NE(game::DPManager::Instance(), nullptr);
    EXPECT_EQ(EX_GameManager::Instance(), nullptr);
}

// Steps that still run after the quit find their managers gone: nothing is read through null,
// no progress is saved from a stand-in, and nothing is handed out unpaid.
TEST_F(RunFlowTest, AfterTheQuitCallersOfVanishedManagersCarryOnSafely) {
    loadGame();
    // The references are taken before the quit, since Instance() answers null for these classes
    // afterwards while the objects themselves can still be called.
    const engine::Ref<EX_GameManager> manager(EX_GameManager::Instance());
    const engine::Ref<game::PlayerStatManager> stats(game::PlayerStatManager::Instance());
    const engine::Ref<game::EX_IncrementalManager> upgrades(
        game::EX_IncrementalManager::Instance());
    ASSERT_TRUE(manager && stats && upgrades);
    // Written after the load as marks: a Win or a purchase that still saved something would change
    // the 3 or the 1000.
    saved().setInt("level", 3);
    saved().setFloat("Currency", 1000.0f);
    manager->StartGame();
    engine.quit();

    // With their managers gone the stats fall back to fixed values, 0 for damage and 1 for fire
    // rate.
    EXPECT_FLOAT_EQ(stats->PlayerDamage(), 0.0f);
    EXPECT_FLOAT_EQ(stats->PlayerFireRate(), 1.0f);
    manager->Win();
    EXPECT_EQ(saved().getInt("level", 0), 3) << "no level number to advance from";
    upgrades->BuyIncremental("KartUp");
    EXPECT_EQ(upgrades->FindIncremental("KartUp")->level, 0);
    EXPECT_FLOAT_EQ(saved().getFloat("Currency", 0.0f), 1000.0f);
    // WithInstance returns false when there is no instance to hand to the callback.
    EXPECT_FALSE(game::EX_CurrencyManager::WithInstance([](game::EX_CurrencyManager&) {}));
    EXPECT_EQ(
        game::EX_LevelManager::ValueOr(
            -1, [](const game::EX_LevelManager& levels) { return levels.currentLevelNumber; }),
        -1);
}

// The quit and the managers belong to the engine: the next one starts with neither.
TEST(SingletonLifetime, AnEngineAfterAQuitOneStartsClean) {
    {
        // The inner scope destroys this engine before the next one is built, so the two do not
        // overlap.
        engine::Engine first{1};
        game::DPManager* made = game::DPManager::Instance();
        ASSERT_NE(made, nullptr);
        first.quit();
        EXPECT_EQ(game::DPManager::Instance(), nullptr);
    }
    engine::Engine second{2};
    game::DPManager* made = game::DPManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "DPManager (Singleton)");
    // Looks the manager up in the second engine's own world. Comparing it with the first pointer
    // would prove little, because an address can be used again.
    EXPECT_EQ(second.world().findObjectOfType<game::DPManager>(), made);
}

// Angles are in degrees. A min above max describes a range that runs through 0, such as 300 to 30.
struct AngleCase {
    float angle, min, max, expected;
};

TEST(GameManagerAngles, ConvertAngle) {
    // Angles above 180 lose a full turn, 190 - 360 = -170, while 180 itself stays as it is.
    EXPECT_FLOAT_EQ(EX_GameManager::ConvertAngle(190.0f), -170.0f);
    EXPECT_FLOAT_EQ(EX_GameManager::ConvertAngle(180.0f), 180.0f);
    EXPECT_FLOAT_EQ(EX_GameManager::ConvertAngle(-20.0f), -20.0f);
}

TEST(GameManagerAngles, ClampAngleWithWrapAround) {
    // In the second case 90 is 60 degrees from 30 but 150 from 300, so it goes to 30.
    const AngleCase cases[] = {
        {350, 300, 30, 350},  // inside a range that crosses 0
        {90, 300, 30, 30},    // outside it, nearer the top
        {10, 300, 30, 10},    // inside, past 0
        {45, 10, 80, 45},     // plain range, inside
        {5, 10, 80, 10},      // below a plain range
        {100, 10, 80, 80},    // above a plain range
        {-10, 300, 30, 350},  // negative input wraps first
        {720, 0, 90, 0},      // full turns wrap to 0
    };
    for (const AngleCase& c : cases) {
        EXPECT_FLOAT_EQ(EX_GameManager::ClampAngle(c.angle, c.min, c.max), c.expected)
            << "ClampAngle(" << c.angle << ", " << c.min << ", " << c.max << ")";
    }
}

}  // namespace

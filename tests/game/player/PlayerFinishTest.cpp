/*
 * Drives a kart frame by frame into money pickups, a finish line, an enemy marker and the walls of
 * a finish road, then checks what each contact changed. The fixture starts play at cruising speed;
 * a test places volumes or lays the road ahead and steps frames until a flag, a disabled collider
 * or a destroyed object shows the contact. The waiting loops are bounded by the engine's total
 * frame count, so frames spent earlier in a test count against the limit. Delayed effects, such as
 * the win state, are checked after further seconds of simulated time.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/ui/Label.h"
#include "game/economy/EX_CurrencyManager.h"
#include "game/player/EX_CameraManager.h"
#include "game/player/KartFixture.h"
#include "game/track/LevelEnd.h"

namespace {

using State = game::EX_CameraManager::CameraState;

// The kart on a short run-up to the shipped finish road, laid from z = 0 with walls too strong to
// break: the first row stands at z = 25.
class PlayerFinishTest : public testing_support::KartFixture {
protected:
    void SetUp() override {
        build();
        play();
        kart().currentSpeed = kart().CarSpeed;
    }
    // The wall healths are set before the LevelEnd component exists, and one frame runs before the
    // check that the game manager points at it. A failed ASSERT in this helper leaves only the
    // helper, not the test that called it.
    void layFinishRoad() {
        engine.settings().setString("LevelEndWallHealths", "100000,100000");
        engine::World& world = engine.world();
        auto& end = world.createObject("LevelEnd").addComponent<game::LevelEnd>();
        end.FinRoadPrefab = loader.loadTemplate(world, "FinRoad");
        end.EndPrefab = loader.loadTemplate(world, "FinRoadEnd");
        frames(1);
        ASSERT_EQ(game().levelEnd.get(), &end);
    }
    void driveToTheEnd() {
        while (!game().GameFinished && engine.time().frameCount() < 300) frames(1);
        ASSERT_TRUE(game().GameFinished);
    }
    game::EX_CameraManager::CameraState cameraState() {
        return game::EX_CameraManager::Instance()->currentCameraState;
    }
    // The cast holds only while the fixture's engine runs with RecordingAnalytics. Each matching
    // event adds 1 through the bool conversion.
    int completedReports() {
        int count = 0;
        for (const auto& e : static_cast<engine::RecordingAnalytics&>(engine.analytics()).events)
            count += e.name == "level_completed";
        return count;
    }
};

TEST_F(PlayerFinishTest, MoneyPickupsPayShowGreenTextAndAreDestroyed) {
    struct Case {
        const char* tag;
        float amount;
        const char* text;
    };
    // Runs on across both cases because InGameMoney is a running total: 20 after the first pickup,
    // 45 after the second.
    float earned = 0;
    for (const Case& c : {Case{"Money", 20, "+20$"}, Case{"FinMoney", 25, "+25$"}}) {
        SCOPED_TRACE(c.tag);
        // Cleared each round so that events[0] below belongs to this pickup.
        haptics().events.clear();
        const float z = kart().transform().position().z + 4;
        // The reference turns false once the pickup object is destroyed, which is what ends the
        // loop below.
        const engine::Ref<engine::GameObject> pickup(&placeVolume("Pickup", c.tag, z).gameObject());
        while (pickup && engine.time().frameCount() < 300) frames(1);
        EXPECT_FALSE(pickup) << "destroyed, not pooled";
        earned += c.amount;
        EXPECT_EQ(game::EX_CurrencyManager::Instance()->InGameMoney, earned);
        const engine::Transform& texts = textSurface().transform();
        ASSERT_GT(texts.childCount(), 0u);
        const auto* label = texts.child(texts.childCount() - 1)
                                ->gameObject()
                                .getComponentInChildren<engine::Label>(true);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, c.text);
        EXPECT_EQ(label->color, engine::Color(0, 1, 0, 1));
        ASSERT_FALSE(haptics().events.empty());
        EXPECT_EQ(haptics().events[0].what, "rigid impact");
    }
}

TEST_F(PlayerFinishTest, FinishLineTurnsTheCameraHidesTheBarAndEndsABoost) {
    for (const bool boosting : {false, true}) {
        SCOPED_TRACE(boosting ? "boosting" : "plain");
        engine::GameObject& bar = engine.world().createObject("KartBar");
        game().Kart_Bar = engine::Ref(&bar);
        kart().HasBoost = boosting;
        const float z = kart().transform().position().z + 4;
        // The loop waits on the bar rather than on this collider, because the line stays enabled
        // after contact and could not show it.
        engine::BoxCollider& line = placeVolume("FinishLine", "Finish", z);
        while (bar.activeSelf() && engine.time().frameCount() < 300) frames(1);
        EXPECT_FALSE(bar.activeSelf());
        EXPECT_TRUE(line.enabled()) << "the finish line stays on";
        EXPECT_EQ(cameraState(), State::Finish);
        EXPECT_FALSE(kart().HasBoost);
    }
}

TEST_F(PlayerFinishTest, EnemyStartMarkerIsSpentOnContact) {
    engine::BoxCollider& marker = placeVolume("EnemyStart", "EnemyStart", 4);
    while (marker.enabled() && engine.time().frameCount() < 120) frames(1);
    EXPECT_FALSE(marker.enabled());
}

TEST_F(PlayerFinishTest, CrashIntoAStandingWallWinsAndKeepsTheDistance) {
    layFinishRoad();
    driveToTheEnd();
    const auto crashes = trace.named("crash");
    ASSERT_FALSE(crashes.empty());
    // Measured from the level end at z = 0, where the kart touched the wall's face at 24.6.
    const float crashZ = static_cast<float>(crashes[0].number);
    // The range brackets the face at 24.6, leaving room for where within a frame's travel the
    // contact is noticed.
    EXPECT_GT(crashZ, 22.0f);
    EXPECT_LT(crashZ, 25.0f);
    EXPECT_FLOAT_EQ(engine.settings().getFloat("HighScoreZ", 0), crashes[0].number);
    EXPECT_TRUE(body().isKinematic);
    EXPECT_FALSE(kart().canShoot);
    EXPECT_FALSE(kart().RotateWheels);

    // By 0.6 s the hop back is over, so a crash at 24.6 leaves the kart at 22.6. The camera
    // already shows the win while the game state is still Play; that changes only within the
    // following 1.5 s.
    seconds(0.6f);
    EXPECT_EQ(cameraState(), State::Win);
    EXPECT_NEAR(kart().transform().position().z, crashZ - 2, 1e-3f) << "hopped back";
    EXPECT_EQ(game().state, game::EX_GameManager::STATE::Play);
    seconds(1.5f);
    EXPECT_EQ(game().state, game::EX_GameManager::STATE::Win);
}

TEST_F(PlayerFinishTest, ShorterRunThanTheBestKeepsTheBest) {
    // Stored before the run and far beyond the first wall near z = 25, so this crash cannot beat
    // it.
    engine.settings().setFloat("HighScoreZ", 300);
    layFinishRoad();
    driveToTheEnd();
    EXPECT_FALSE(trace.named("crash").empty());
    EXPECT_EQ(engine.settings().getFloat("HighScoreZ", 0), 300.0f);
}

TEST_F(PlayerFinishTest, BothEndPathsTogetherReportCreditAndAdvanceOnce) {
    layFinishRoad();
    // The end of the road shares its face with the first row of walls: the kart meets both in
    // one step.
    engine::BoxCollider& end = placeVolume("RoadEnd", "End", 25.1f);
    game::EX_CurrencyManager::Instance()->InGameMoney = 40;
    driveToTheEnd();
    EXPECT_FALSE(end.enabled()) << "the end contact ran";
    EXPECT_FALSE(trace.named("crash").empty()) << "the wall crash ran";
    // Long enough for the delayed endings of both contacts to run before anything is counted. The
    // checks then want a single ending: one report, level 1, and the 40 credited once rather than
    // as 80.
    seconds(3.0f);
    EXPECT_EQ(game().state, game::EX_GameManager::STATE::Win);
    EXPECT_EQ(completedReports(), 1);
    EXPECT_EQ(engine.settings().getInt("level", 0), 1);
    EXPECT_EQ(engine.settings().getFloat("Currency", 0), 40.0f);
}

}  // namespace

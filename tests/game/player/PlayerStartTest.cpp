/*
 * Checks the state of a kart in its first frames: the speeds it takes over, the orbs it carries,
 * the model picked from saved XP, and running without a rigidbody. Each test changes fields,
 * settings or objects before the first frame runs, because the start-up behaviour under test reads
 * them there.
 */
#include <gtest/gtest.h>

#include "game/player/KartFixture.h"
#include "game/player/PlayerOrb.h"

namespace {

using PlayerStartTest = testing_support::KartFixture;

TEST_F(PlayerStartTest, TakesTheAuthoredSpeedsAndStandsStill) {
    load();
    // Deliberately different from DefaultSpeed, so reading 16 after one frame proves that start-up
    // overwrote CarSpeed instead of leaving 3 in place.
    kart().CarSpeed = 3.0f;
    kart().DefaultSpeed = 16.0f;
    frames(1);
    EXPECT_FLOAT_EQ(kart().CarSpeed, 16.0f);
    EXPECT_FLOAT_EQ(kart().currentSpeedSideways, kRunSensitivity);
    EXPECT_EQ(kart().currentSpeed, 0.0f);
    frames(10);
    EXPECT_EQ(velocity(), engine::Vec3(0.0f));
}

TEST_F(PlayerStartTest, CarriesFourBulletOrbsOfTheBulletUpgradeValue) {
    build();
    ASSERT_EQ(kart().OrbObjList.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const game::PlayerOrb* orb = kart().OrbObjList[static_cast<std::size_t>(i)].get();
        ASSERT_NE(orb, nullptr);
        EXPECT_EQ(orb->transform().parent(), &holder(i).transform());
        EXPECT_EQ(orb->OrbType, game::OrbTypes::Bullet);
        EXPECT_EQ(orb->OrbValue, 2.0f);  // "Bullet" upgrade level 1, plus 1
    }
    ASSERT_EQ(kart().orbList.size(), 1u);
    EXPECT_EQ(kart().orbList[0].type, game::OrbTypes::Bullet);
    EXPECT_EQ(kart().orbList[0].value, 2.0f);
    EXPECT_EQ(kart().CurrentOrb(), kart().OrbObjList[0].get());
}

TEST_F(PlayerStartTest, ShowsTheModelOfTheSavedXpWithoutEffects) {
    // Must be stored before the kart is built. 12 XP is past the first step of 10, which makes
    // model 1 the expected one.
    engine.settings().setFloat("CurrentKartXP", 12.0f);
    build();
    EXPECT_EQ(kart().CurrentKartXP, 12.0f);
    ASSERT_EQ(kart().CurrentKartIndex(), 1);
    for (int m = 0; m < kModels; ++m) {
        EXPECT_EQ(kart().KartList[static_cast<std::size_t>(m)].KartParent->activeSelf(), m == 1)
            << "model " << m;
    }
    EXPECT_TRUE(trace.named("evolve").empty());
    EXPECT_EQ(textSurface().transform().childCount(), 0u);
}

TEST_F(PlayerStartTest, AKartWithoutARigidbodyIsReportedAndStillRuns) {
    load();
    // Removed before the first frame, so start-up itself has to notice the loss and log the
    // warning.
    engine.world().destroy(body());
    frames(1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no Rigidbody"));
    play();
    kart().currentSpeed = 10.0f;
    dragFirstFinger({20, 0});
    frames(30);  // drives and fires without a body to move
}

}  // namespace

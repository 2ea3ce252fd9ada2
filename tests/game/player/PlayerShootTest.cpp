/*
 * Times and inspects the kart's automatic shots. A shot has two moments: the trigger, which is
 * traced as "shot", takes the front orb's kind and value and shifts the stack, and the launch
 * about 0.1 s later, when the bullet appears with its sound, flash and squash. untilShot() stops
 * on the trigger, so the tests can look at the gap between the two and then step on to the launch.
 * The time from shot to shot is that 0.1 s plus one over the fire rate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/BulletBehaviour.h"
#include "game/economy/DPManager.h"
#include "game/player/KartFixture.h"
#include "game/player/PlayerOrb.h"
#include "support/SoundPlays.h"

namespace {

using game::OrbTypes;

constexpr double kFrame = 1.0 / 60.0;

class PlayerShootTest : public testing_support::KartFixture {
protected:
    void SetUp() override {
        build();
        play();
    }
    void setRate(float shotsPerSecond) {
        game::DPManager::Instance()->BaseFireRate = shotsPerSecond;
    }
    // The pointers lead straight into the world, so they are used before any further frames run.
    std::vector<game::BulletBehaviour*> bulletsInFlight() {
        std::vector<game::BulletBehaviour*> out;
        engine.world().findObjectsOfType(out);
        return out;
    }
    // Runs frames until the next shot is triggered; false if none comes within `limit` frames.
    bool untilShot(int limit = 600) {
        // Shots traced earlier are counted first, so only a new trigger ends the wait.
        const std::size_t shots = trace.named("shot").size();
        for (int i = 0; i < limit; ++i) {
            frames(1);
            if (trace.named("shot").size() > shots) return true;
        }
        return false;
    }
};

class PlayerShotSpacingTest : public PlayerShootTest, public testing::WithParamInterface<float> {};

TEST_P(PlayerShotSpacingTest, ShotsComeATenthOfASecondPlusOneOverTheRateApart) {
    const float rate = GetParam();
    setRate(rate);
    // Even the slowest rate, 2, gives a shot every 0.6 s, so 4 s holds at least the four that are
    // required.
    seconds(4);
    const auto shots = trace.named("shot");
    ASSERT_GE(shots.size(), 4u);
    // At a rate of 5 this is 0.3 s, or 18 frames, and gaps from 17 to 20 frames pass. At 500 the
    // fixed 0.1 s rules, giving 0.102 s. The tolerance is needed because shots can fall only on
    // whole frames.
    const double interval = 0.1 + 1.0 / rate;
    // The first gap judged lies between shots 1 and 2; the one after the very first shot is left
    // out.
    for (std::size_t i = 2; i < shots.size(); ++i) {
        const double gap = static_cast<double>(shots[i].frame - shots[i - 1].frame) * kFrame;
        EXPECT_GE(gap, interval - kFrame - 1e-9) << "shot " << i;
        EXPECT_LE(gap, interval + 2 * kFrame + 1e-9) << "shot " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, PlayerShotSpacingTest, testing::Values(2.0f, 5.0f, 30.0f, 500.0f));

TEST_F(PlayerShootTest, ABulletCarriesTheFrontOrbAtTheTriggerFromTheMuzzleAtLaunch) {
    setRate(3);
    game::PlayerOrb& front = *kart().CurrentOrb();
    front.OrbType = OrbTypes::Lightning;
    front.OrbValue = 42;
    ASSERT_TRUE(untilShot());
    const auto shot = trace.named("shot").back();
    EXPECT_EQ(shot.text, "Lightning");
    EXPECT_EQ(shot.number, 42.0);
    EXPECT_EQ(kart().CurrentOrb()->OrbType, OrbTypes::Bullet);  // the stack has shifted
    EXPECT_FALSE(kart().canShoot);

    // The muzzle is moved between trigger and launch. The bullet must start from the new place
    // while still carrying the kind and damage taken at the trigger.
    kart().BulletSpawnPos->transform().setLocalPosition({0.5f, 0.5f, 3.0f});
    int frameCount = 0;
    while (bulletsInFlight().empty() && frameCount++ < 12) frames(1);
    const auto bullets = bulletsInFlight();
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_EQ(bullets[0]->BulletType, OrbTypes::Lightning);
    EXPECT_EQ(bullets[0]->DMG, 42.0f);
    EXPECT_EQ(bullets[0]->transform().position(), kart().BulletSpawnPos->transform().position());
    EXPECT_TRUE(kart().canShoot);
    // Counted from the traced trigger frame, with one frame of tolerance around the delay of 0.1
    // s.
    EXPECT_NEAR(static_cast<double>(engine.time().frameCount() - shot.frame) * kFrame, 0.1,
                kFrame + 1e-9);
}

TEST_F(PlayerShootTest, TheTimerStandsStillWhileStunnedOrAfterTheRunIsOver) {
    // At a rate of 10 the timer needs 0.1 s, or 6 frames. Of the 0.15 s waited below, 0.1 s goes
    // to the launch and the rest charges about 3 frames, so a shot fewer than 6 frames after
    // resuming shows that the charge was kept.
    setRate(10);
    struct Case {
        const char* name;
        void (*pause)(game::PlayerController&, game::EX_GameManager&, bool);
    };
    const Case cases[] = {
        {"stunned",
         [](game::PlayerController& k, game::EX_GameManager&, bool on) { k.isStunned = on; }},
        {"finished",
         [](game::PlayerController&, game::EX_GameManager& g, bool on) { g.GameFinished = on; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(untilShot());
        seconds(0.15f);  // the launch is done and the timer has charged for a few frames
        c.pause(kart(), game(), true);
        const std::size_t shots = trace.named("shot").size();
        seconds(2);
        EXPECT_EQ(trace.named("shot").size(), shots);
        c.pause(kart(), game(), false);
        // The charge kept from before the pause means the shot comes sooner than a full period.
        const std::uint64_t resumed = engine.time().frameCount();
        ASSERT_TRUE(untilShot());
        EXPECT_LT(trace.named("shot").back().frame - resumed, 6u);
    }
}

TEST_F(PlayerShootTest, EachShotSoundsItsElementWhenTheBulletLeaves) {
    setRate(3);
    // Each element appears once, so its sound must count 0 at the trigger and 1 after the launch.
    const std::pair<OrbTypes, game::Sound> shots[] = {
        {OrbTypes::Ice, game::Sound::ShotIce},
        {OrbTypes::Fire, game::Sound::ShotFire},
        {OrbTypes::Bullet, game::Sound::ShotBullet},
        {OrbTypes::Lightning, game::Sound::ShotLightning}};
    for (const auto& [element, sound] : shots) {
        SCOPED_TRACE(game::OrbTypeName(element));
        kart().CurrentOrb()->OrbType = element;
        ASSERT_TRUE(untilShot());
        EXPECT_EQ(testing_support::soundPlays(sound), 0) << "heard before the bullet flies";
        // Just past the launch delay of 0.1 s, and well before the next shot, which at a rate of 3
        // comes after about 0.43 s.
        seconds(0.12f);
        EXPECT_EQ(testing_support::soundPlays(sound), 1);
    }
}

// Every launch answers at once: a flash at the muzzle and a short squash of the kart's model,
// which shots coming faster than the squash lasts never leave out of shape.
TEST_F(PlayerShootTest, EachLaunchFlashesAtTheMuzzleAndBrieflySquashesTheModel) {
    engine::GameObject& flash =
        engine.world().createObject("MuzzleFlash", &kart().BulletSpawnPos->transform());
    // Inactive while the particle system is set up, so it is first switched on with playOnAwake
    // already off.
    flash.setActive(false);
    auto& burst = flash.addComponent<engine::ParticleSystem>();
    burst.playOnAwake = false;
    burst.burst = 3;
    burst.lifetime = 0.1f;
    flash.setActive(true);
    kart().MuzzleFlash = engine::Ref(&flash);
    const engine::Transform& model = kart().CurrentKart()->KartParent->transform();
    const engine::Vec3 rest = model.localScale();

    setRate(500.0f);
    ASSERT_TRUE(untilShot());
    EXPECT_FALSE(burst.isPlaying()) << "nothing flashes before the bullet leaves";
    float lowest = rest.y;
    bool flashed = false;
    // Eight frames reach past the launch, due about 6 frames after the trigger, and catch the
    // start of the squash.
    for (int i = 0; i < 8; ++i) {
        frames(1);
        flashed = flashed || burst.isPlaying();
        lowest = std::min(lowest, model.localScale().y);
    }
    EXPECT_TRUE(flashed);
    EXPECT_LT(lowest, rest.y * 0.95f) << "the model squashes";
    EXPECT_GT(lowest, rest.y * 0.8f) << "a little";

    seconds(1.5f);
    // After a long burst of shots about 0.1 s apart, this stops the firing and the half second
    // lets the last squash finish. Had each squash started from an already squashed model, the
    // scale would have drifted from rest.
    game().GameFinished = true;
    seconds(0.5f);
    EXPECT_NEAR(model.localScale().x, rest.x, 1e-4f);
    EXPECT_NEAR(model.localScale().y, rest.y, 1e-4f);
}

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "CombatFixture.h"
#include "engine/render/ParticleSystem.h"

namespace combat_test {
namespace {

using game::OrbTypes;
using Received = StubTarget::Received;

class BurnEffectTest : public CombatFixture {
protected:
    BurnEffectTest() : burning(target("Burning", {0, 1, 20})) {
        flames = &engine.world().createObject("Flames", &burning.transform());
        flames->addComponent<engine::ParticleSystem>().emissionRate = 0;
        flames->setActive(false);
        burning.burn.FireParticle = engine::Ref(flames);
        // With frames of 0.125 s a tick needs three frames of build-up: one tick every 0.5 s.
        burning.burn.FireHitRate = 0.3f;
        run(1);  // the target starts
    }

    std::vector<Received> ticks() const {
        std::vector<Received> out;
        for (const Received& hit : burning.hits) {
            if (hit.type == OrbTypes::Bullet) out.push_back(hit);
        }
        return out;
    }

    float flameRate() const { return flames->getComponent<engine::ParticleSystem>()->emissionRate; }

    StubTarget& burning;
    engine::GameObject* flames = nullptr;
};

TEST_F(BurnEffectTest, TickDamageIsTenthOfWholeDamagePlusOne) {
    const struct {
        float DMG;
        float tick;
    } cases[] = {{0, 1}, {9.5f, 1}, {10, 2}, {19.99f, 2}, {20, 3}, {25, 3}, {100, 11}};
    for (const auto& c : cases) {
        game::BurnEffect burn;
        burn.Ignite(c.DMG);
        EXPECT_FLOAT_EQ(burn.FireDMG, c.tick) << "DMG " << c.DMG;
        EXPECT_FLOAT_EQ(burn.FireDuration, 2.0f);
        EXPECT_TRUE(burn.hasFireEffect);
    }
}

TEST_F(BurnEffectTest, ZeroDamageFireBurnsTwoSecondsWithTicksOfOne) {
    burning.Hit(0, OrbTypes::Fire);
    EXPECT_TRUE(flames->activeSelf()) << "ignite shows the flames";
    run(16);  // 2 s: the last tick comes on the frame that empties the burn time
    EXPECT_EQ(ticks(), std::vector<Received>(4, {1, OrbTypes::Bullet}));
    EXPECT_TRUE(burning.burn.hasFireEffect) << "the end is noticed on the next step";
    run(1);
    EXPECT_FALSE(burning.burn.hasFireEffect);
    run(8);
    EXPECT_EQ(ticks().size(), 4u);
}

TEST_F(BurnEffectTest, LaterFireHitLowersTicksAndRestartsTheTwoSeconds) {
    burning.Hit(20, OrbTypes::Fire);
    run(6);  // one tick of 3 at 0.5 s; the tick timer holds 0.25 s
    burning.Hit(5, OrbTypes::Fire);
    run(16);
    // The timer carries over: the first tick of 1 comes two frames after the renewal.
    const std::vector<Received> expected = {
        {20, OrbTypes::Fire},  {3, OrbTypes::Bullet}, {5, OrbTypes::Fire},  {1, OrbTypes::Bullet},
        {1, OrbTypes::Bullet}, {1, OrbTypes::Bullet}, {1, OrbTypes::Bullet}};
    EXPECT_EQ(burning.hits, expected);
    EXPECT_TRUE(burning.burn.hasFireEffect);
    run(1);
    EXPECT_FALSE(burning.burn.hasFireEffect) << "ticks are plain hits and never re-ignite";
}

TEST_F(BurnEffectTest, ZeroHitRateStillLeavesAFrameBetweenTicks) {
    burning.burn.FireHitRate = 0;
    burning.Hit(0, OrbTypes::Fire);
    run(4);
    EXPECT_EQ(ticks().size(), 2u);
}

TEST_F(BurnEffectTest, TimerLeftAboveTheRateTicksOnTheFirstStepOfTheNextBurn) {
    burning.burn.FireHitRate = 0.4f;
    burning.Hit(0, OrbTypes::Fire);
    run(17);  // ticks at 0.625, 1.25 and 1.875 s; the burn ends with 0.125 s on the timer
    ASSERT_FALSE(burning.burn.hasFireEffect);
    ASSERT_EQ(ticks().size(), 3u);
    burning.burn.FireHitRate = 0.1f;
    burning.Hit(0, OrbTypes::Fire);
    run(1);
    EXPECT_EQ(ticks().size(), 4u);
}

TEST_F(BurnEffectTest, EndFadesTheFlamesButLeavesThemShown) {
    burning.Hit(0, OrbTypes::Fire);
    EXPECT_FLOAT_EQ(flameRate(), 25.0f);
    run(16);
    run(1, 0.05f);  // the burn ends and its fade is half way
    ASSERT_FALSE(burning.burn.hasFireEffect);
    EXPECT_FLOAT_EQ(flameRate(), 6.25f) << "out-quad: three quarters of the way down";
    run(1, 0.05f);
    EXPECT_FLOAT_EQ(flameRate(), 0.0f);
    EXPECT_TRUE(flames->activeSelf());
    burning.Hit(0, OrbTypes::Fire);
    EXPECT_FLOAT_EQ(flameRate(), 25.0f);
}

TEST_F(BurnEffectTest, FireHitDuringTheFadeKeepsTheNewFlamesBurning) {
    burning.Hit(0, OrbTypes::Fire);
    run(16);
    run(1, 0.05f);  // the burn ends and its fade is half way
    ASSERT_FALSE(burning.burn.hasFireEffect);
    burning.Hit(0, OrbTypes::Fire);
    run(2, 0.05f);  // past the end of the old fade
    EXPECT_TRUE(burning.burn.hasFireEffect);
    EXPECT_FLOAT_EQ(flameRate(), 25.0f);
}

TEST_F(BurnEffectTest, MissingFlamesAreReportedAndTheBurnGoesOn) {
    burning.burn.FireParticle = nullptr;
    burning.Hit(10, OrbTypes::Fire);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "FireParticle"));
    run(17);
    EXPECT_EQ(ticks(), std::vector<Received>(4, {2, OrbTypes::Bullet}));
    EXPECT_FALSE(burning.burn.hasFireEffect);
}

}  // namespace
}  // namespace combat_test

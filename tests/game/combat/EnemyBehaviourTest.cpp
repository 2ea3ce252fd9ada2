/*
 * Tests an enemy kart from set-up to removal, placed in a scene with the player's kart. Its tier
 * is the kart's tier plus an offset, and that tier decides its model and experience. Hits take
 * experience and send half the damage to the kart as stars, which arrive 0.6 s later, so tests
 * wait before reading the kart's total. Enemies vanish on destruction, on ramming or once passed,
 * so tests hold an engine::Ref and check whether it has emptied.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TargetFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/FillBar.h"

namespace combat_test {
namespace {

using game::EnemyBehaviour;
using game::OrbTypes;

class EnemyBehaviourTest : public TargetFixture {
protected:
    // An enemy `level` tiers from the kart's, set up (its set-up waits 0.05 s).
    EnemyBehaviour& enemy(int level, float z = 20) {
        // The offset is written before any frame runs, because set-up works out the tier from it.
        auto& e = placeWith<EnemyBehaviour>("EnemyKart", {0, 1, z});
        e.KartLevel = level;
        frames(5);
        return e;
    }
    static float fill(const EnemyBehaviour& e) {
        return part(e, "XPBar/Fill").getComponent<game::FillBar>()->fillAmount();
    }
    // The reference empties as soon as the enemy is destroyed, even within the same frame.
    static bool gone(const engine::Ref<EnemyBehaviour>& e) { return !e; }
    static engine::Vec3 velocity(const EnemyBehaviour& e) {
        return e.getComponent<engine::Rigidbody>()->velocity;
    }
};

// The sum is held within 0 to 14: 3 + 2 gives 5, 3 - 5 = -2 becomes 0, and 3 + 20 = 23 becomes 14.
TEST_F(EnemyBehaviourTest, TierFollowsTheKartsTierWithinItsList) {
    kart().CurrentKartXP = 60;  // the kart's tier 3
    const struct {
        int level;
        int tier;
    } cases[] = {{2, 5}, {-5, 0}, {0, 3}, {20, 14}};
    for (const auto& c : cases) {
        EnemyBehaviour& e = enemy(c.level);
        EXPECT_EQ(e.CurrentKartLevel(), c.tier) << "offset " << c.level;
        // Checks all fifteen models, so a second one left visible fails too.
        for (int tier = 0; tier < 15; ++tier) {
            EXPECT_EQ(shown(e, "Models/Tier" + std::to_string(tier)), tier == c.tier)
                << "offset " << c.level << ", tier " << tier;
        }
    }
}

TEST_F(EnemyBehaviourTest, HoldsTheTiersBelowButOnePlusAShareOfTheLast) {
    std::set<float> seen;
    for (int i = 0; i < 20; ++i) {
        // The kart is at tier 0, so this enemy is at tier 2: 10 for the first tier plus a whole
        // share of 1 to 20 of the second, hence 11 to 30.
        EnemyBehaviour& e = enemy(2);  // R = [10, 20, 30]
        EXPECT_GE(e.KartXP, 11.0f);
        EXPECT_LE(e.KartXP, 30.0f);
        EXPECT_EQ(e.KartXP, std::trunc(e.KartXP));
        EXPECT_EQ(text(e, "XP"), std::to_string(static_cast<int>(e.KartXP)) + "XP");
        seen.insert(e.KartXP);
    }
    EXPECT_GT(seen.size(), 3u) << "the last tier's share is drawn anew";
}

TEST_F(EnemyBehaviourTest, TierZeroShowsNoXPAndExplodesAtItsFirstHitWhichStillSendsStars) {
    EnemyBehaviour& exploding = enemy(0);  // its memory lasts until the end of the frame
    // Taken before the hit, since a plain reference cannot tell that its object is gone.
    const engine::Ref<EnemyBehaviour> e(&exploding);
    EXPECT_EQ(text(exploding, "XP"), "0XP");
    exploding.Hit(6, OrbTypes::Bullet);
    EXPECT_FALSE(shown(exploding, "XPBar"));
    EXPECT_FALSE(shown(exploding, "XP"));
    EXPECT_TRUE(gone(e));
    exploding.Hit(6, OrbTypes::Fire);  // a tick or a contact still on its way this frame
    const auto events = trace.named("enemy");
    ASSERT_EQ(events.size(), 1u) << "it explodes once";
    EXPECT_EQ(events[0].text, "destroyed");
    seconds(0.7f);
    // The first hit of 6 gives 3. The second hit, on the dead enemy, adds nothing, or this would
    // be 6.
    EXPECT_FLOAT_EQ(kart().CurrentKartXP, 3.0f) << "half the damage, 0.6 s later";
}

TEST_F(EnemyBehaviourTest, HitCapsTheExperienceAtOneThousand) {
    // Leaves no room for chance: the share of a tier worth 1 is 1, so tier 2 holds 2499 + 1 =
    // 2500.
    kart().XPReqList = {2499, 1, 30};
    EnemyBehaviour& e = enemy(2);
    ASSERT_FLOAT_EQ(e.KartXP, 2500.0f);
    e.Hit(10, OrbTypes::Bullet);
    // The damage comes off before the cap: 2500 - 10 = 2490 is cut to 1000. Capping first would
    // leave 990.
    EXPECT_FLOAT_EQ(e.KartXP, 1000.0f);
    // The bar still measures against the full 2500, and 1000 / 2500 = 0.4.
    EXPECT_FLOAT_EQ(fill(e), 0.4f);
    seconds(0.7f);
    EXPECT_FLOAT_EQ(kart().CurrentKartXP, 5.0f);
}

TEST_F(EnemyBehaviourTest, DrivesAtHalfTheKartsBaseSpeedAndAtThreeQuartersWhenFrozen) {
    EnemyBehaviour& e = enemy(3);
    EXPECT_EQ(velocity(e), engine::Vec3(0.0f)) << "it waits for the kart";
    e.canMove = true;
    frames(1);
    EXPECT_FLOAT_EQ(velocity(e).z, kart().DefaultSpeed * 0.5f);

    // Colours are read before the ice hit, to compare with both the tint and the thaw.
    const engine::Color body = color(e, "Models/Tier3/Body");
    const engine::Color wheel = color(e, "Models/Tier3/Wheels/WheelL0/Tyre");
    const engine::Color lastWheel = color(e, "Models/Tier3/Wheels/WheelR1/Tyre");
    e.Hit(1, OrbTypes::Ice);
    frames(1);
    EXPECT_FLOAT_EQ(velocity(e).z, kart().DefaultSpeed * 0.5f * 0.75f);
    EXPECT_EQ(color(e, "Models/Tier3/Body"), game::FreezeEffect::Tint(body));
    EXPECT_EQ(color(e, "Models/Tier3/Wheels/WheelL0/Tyre"), game::FreezeEffect::Tint(wheel));
    EXPECT_EQ(color(e, "Models/Tier3/Wheels/WheelR1/Tyre"), lastWheel) << "only two wheels tint";

    // Just past the two seconds of a freeze, so speed and colours must be back.
    seconds(2.1f);
    EXPECT_FLOAT_EQ(velocity(e).z, kart().DefaultSpeed * 0.5f);
    EXPECT_EQ(color(e, "Models/Tier3/Body"), body);
    EXPECT_EQ(color(e, "Models/Tier3/Wheels/WheelL0/Tyre"), wheel);

    // Experience alone does not rebuild an enemy, as KartEvolve is not invoked here. Tier3 stays
    // the shown model although 3 + 3 would now give 6.
    kart().CurrentKartXP = 60;  // the kart evolves during the run; the enemy keeps its model
    const engine::Quat before = part(e, "Models/Tier3/Wheels/WheelL0").transform().localRotation();
    frames(1);
    EXPECT_NE(part(e, "Models/Tier3/Wheels/WheelL0").transform().localRotation(), before)
        << "the wheels of the shown model turn";
}

TEST_F(EnemyBehaviourTest, TheKartReachingItsStartMarkerSetsItDriving) {
    EnemyBehaviour& e = enemy(0, 40);
    auto* marker = part(e, "StartPos").getComponent<engine::Collider>();
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(part(e, "StartPos").compareTag("EnemyStart"));
    // Calls the kart's handler directly; the kart does not have to drive to the marker.
    kart().OnTriggerEnter(*marker);
    EXPECT_TRUE(e.canMove);
    EXPECT_FALSE(marker->enabled()) << "the marker starts its enemy once";
    frames(1);
    EXPECT_FLOAT_EQ(velocity(e).z, kart().DefaultSpeed * 0.5f);
}

TEST_F(EnemyBehaviourTest, BurnTicksSendStarsForEveryPointTheyTake) {
    EnemyBehaviour& e = enemy(3);  // at least 31 XP: more than a burn takes
    const float start = e.KartXP;
    e.Hit(0, OrbTypes::Fire);  // ticks of 1
    // Covers the two seconds of burning and the 0.6 s the last stars need to arrive.
    seconds(3.0f);
    EXPECT_FALSE(e.burn.hasFireEffect);
    const float burnt = start - e.KartXP;
    EXPECT_GT(burnt, 2.0f);
    // Compares with the experience really lost, so the check does not depend on how many ticks fit
    // into the burn.
    EXPECT_FLOAT_EQ(kart().CurrentKartXP, burnt * 0.5f);
}

TEST_F(EnemyBehaviourTest, RammingStunsTheKartAndGivesNothing) {
    const engine::Ref<EnemyBehaviour> e(&enemy(3));
    e->Interact();
    EXPECT_TRUE(kart().isStunned);
    EXPECT_TRUE(gone(e));
    ASSERT_FALSE(haptics().events.empty());
    EXPECT_EQ(haptics().events.back().what, "constant");
    EXPECT_FLOAT_EQ(haptics().events.back().amplitude, 0.4f);
    const auto events = trace.named("enemy");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "rammed");
    // Longer than the stars' 0.6 s delay, so any stars sent would have shown up.
    seconds(1.0f);
    EXPECT_FLOAT_EQ(kart().CurrentKartXP, 0.0f);
}

TEST_F(EnemyBehaviourTest, DisappearsOnceTheKartHasPassedItByTenUnits) {
    const engine::Ref<EnemyBehaviour> e(&enemy(0, 20));
    // The enemy has not been started and stays at 20: 29.5 is 9.5 units past it, 30.5 is 10.5.
    kart().transform().setPosition({0, 1, 29.5f});
    frames(1);
    EXPECT_FALSE(gone(e));
    kart().transform().setPosition({0, 1, 30.5f});
    frames(1);
    EXPECT_TRUE(gone(e));
}

TEST_F(EnemyBehaviourTest, KartEvolveRebuildsLivingEnemiesAndForgetsDestroyedOnes) {
    const engine::Ref<EnemyBehaviour> kept(&enemy(1));
    const engine::Ref<EnemyBehaviour> rammed(&enemy(1, 40));
    // Counted once both enemies have been set up, so the drop by one belongs to the rammed one.
    const std::size_t listeners = game().KartEvolve.listenerCount();
    rammed->Interact();
    frames(1);
    EXPECT_EQ(game().KartEvolve.listenerCount(), listeners - 1);

    kart().CurrentKartXP = 30;  // the kart's tier 2
    // Invoked by hand, since setting the experience does not raise the event. The offset of 1 now
    // gives tier 2 + 1 = 3.
    game().KartEvolve.invoke();
    ASSERT_FALSE(gone(kept));
    EXPECT_EQ(kept->CurrentKartLevel(), 3);
    EXPECT_TRUE(shown(*kept, "Models/Tier3"));
    EXPECT_FALSE(shown(*kept, "Models/Tier1"));
    // Tier 3 starts from 10 + 20 plus a share of at least 1.
    EXPECT_GE(kept->KartXP, 31.0f) << "full experience of the new tier";
}

}  // namespace
}  // namespace combat_test

/*
 * Puts bananas, cones and barricades in front of a moving kart, or calls its stun and crash
 * methods directly, and checks how the kart and the hazard react over time. A hazard's collider is
 * disabled on contact, which is the signal the tests wait for; the trace and the recorded haptics
 * then tell which reaction ran. Many checks are timed to fall just before or just after a stun or
 * throw ends, so the waits belong together with the durations they bracket. Tests that loop over
 * cases keep one kart and reset its flags between rounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "game/player/KartFixture.h"
#include "support/ExpectNear.h"

namespace {

class PlayerHazardTest : public testing_support::KartFixture {
protected:
    void SetUp() override {
        build();
        play();
        kart().currentSpeed = kart().CarSpeed;
    }
    // A banana peel, its model as the first child, at z.
    engine::BoxCollider& placeBanana(float z) {
        engine::BoxCollider& banana = placeVolume("Banana", "Banana", z);
        engine::GameObject& peel =
            engine.world().createObject("Peel", &banana.gameObject().transform());
        // The height of 0.5 is the baseline for the banana test: a skid must leave it lower, a
        // throw must leave it unchanged.
        peel.transform().setLocalScale({1, 0.5f, 1});
        return banana;
    }
    // The limit of 180 counts from the engine's start, not from this call. In the banana test the
    // two earlier rounds each wait 1.1 s, which at 60 frames a second already uses 132 of them.
    void driveUntilDisabled(const engine::BoxCollider& volume) {
        while (volume.enabled() && engine.time().frameCount() < 180) frames(1);
        ASSERT_FALSE(volume.enabled()) << "the kart never reached " << volume.gameObject().name();
    }
    // Counts since the haptics were last cleared, so a test that does not clear them compares the
    // count before and after a contact.
    int rigidImpacts() {
        int count = 0;
        for (const auto& e : haptics().events) count += e.what == "rigid impact";
        return count;
    }
    // Found by child order, so the model has to remain the kart's first child even while the orb
    // column rides on the kart.
    engine::GameObject& visualRoot() { return kart().transform().child(0)->gameObject(); }
};

TEST_F(PlayerHazardTest, BananaIsKnockedAwayWhileBoostingOrStunnedAndSkidsOtherwise) {
    struct Case {
        const char* what;
        bool boosting;
        bool stunned;
        bool skids;
    };
    const Case cases[] = {{"boosting", true, false, false},
                          {"stunned", false, true, false},
                          {"neither", false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trace.events.clear();
        const float z = kart().transform().position().z + 4;
        engine::BoxCollider& banana = placeBanana(z);
        kart().HasBoost = c.boosting;
        kart().isStunned = c.stunned;
        const int impactsBefore = rigidImpacts();
        driveUntilDisabled(banana);
        EXPECT_EQ(rigidImpacts(), impactsBefore + 1);
        EXPECT_EQ(trace.named("stun").size(), c.skids ? 1u : 0u);
        // By 1.1 s a throw has landed but a skid of 1.25 s is still running. The further 0.3 s in
        // the skid branch brings the total to 1.4 s, past its end.
        seconds(1.1f);
        const engine::Vec3 at = banana.transform().position();
        const engine::Vec3 peel = banana.transform().child(0)->localScale();
        if (c.skids) {
            EXPECT_EQ(trace.named("stun")[0].text, "banana");
            EXPECT_TRUE(kart().isStunned) << "a skid lasts 1.25 s";
            EXPECT_FLOAT_EQ(at.z, z) << "the peel stays put";
            EXPECT_LT(peel.y, 0.5f) << "squashed";
            seconds(0.3f);
            EXPECT_FALSE(kart().isStunned);
        } else {
            EXPECT_NEAR(at.z, z + 8, 1e-3f) << "thrown 8 along the road";
            // The sideways landing spot is a whole number from -2 to 1, so -2, -1, 0 or 1.
            EXPECT_EQ(at.x, std::round(at.x));
            EXPECT_GE(at.x, -2.0f);
            EXPECT_LE(at.x, 1.0f);
            EXPECT_FLOAT_EQ(peel.y, 0.5f);
        }
        // The flags were set by hand for this case, and leaving either one on would change how the
        // next banana is met.
        kart().HasBoost = false;
        kart().isStunned = false;
    }
}

TEST_F(PlayerHazardTest, BananaSkidSpinsTheModelButNotTheOrbColumn) {
    // The column is reached as the parent of the first orb anchor. Its own parent is remembered
    // because the skid moves it elsewhere and must put it back.
    engine::GameObject& column =
        kart().CurrentKart()->OrbPosList[0]->transform().parent()->gameObject();
    engine::Transform* formerParent = column.transform().parent();
    engine::BoxCollider& banana = placeBanana(4);
    driveUntilDisabled(banana);
    seconds(0.5f);
    EXPECT_EQ(column.transform().parent(), &kart().transform()) << "rides on the kart itself";
    const float yaw = engine::eulerFromQuat(visualRoot().transform().localRotation()).y;
    // The remainder folds the yaw into -180 to 180, so a reading of 358 counts as 2 degrees and
    // does not pass as a spin.
    EXPECT_GT(std::abs(std::remainder(yaw, 360.0f)), 5.0f) << "the model spins";
    EXPECT_NEAR(engine::eulerFromQuat(column.transform().rotation()).y, 0.0f, 1e-3f);
    // Now 1.5 s after contact, past the 1.25 s skid, so the column must be back under its former
    // parent at its usual offset.
    seconds(1.0f);
    EXPECT_FALSE(kart().isStunned);
    EXPECT_EQ(column.transform().parent(), formerParent);
    testing_support::expectNear(column.transform().localPosition(), {0, 0, -2.3f});
    EXPECT_FALSE(kart().StunnedParticle->activeSelf());
}

TEST_F(PlayerHazardTest, ConeIsAlwaysKnockedAwayWithoutAStunOrShake) {
    engine::BoxCollider& cone = placeVolume("Cone", "Cone", 4);
    driveUntilDisabled(cone);
    EXPECT_EQ(rigidImpacts(), 1);
    EXPECT_FALSE(kart().isStunned);
    EXPECT_TRUE(trace.named("stun").empty());
    seconds(1.1f);
    // Placed at 4 and thrown 8 along the road, the cone lands at 12.
    EXPECT_NEAR(cone.transform().position().z, 12.0f, 1e-3f);
}

TEST_F(PlayerHazardTest, BarricadeFliesApartAndStunsOnlyAKartNotYetStunned) {
    for (const bool alreadyStunned : {false, true}) {
        SCOPED_TRACE(alreadyStunned ? "already stunned" : "fresh");
        trace.events.clear();
        haptics().events.clear();
        const float z = kart().transform().position().z + 4;
        engine::BoxCollider& barricade = placeVolume("Barricade", "Barricade", z);
        engine::World& world = engine.world();
        // Both pieces start at the barricade's own z, so each one has to end at z + 8 while the
        // parent stays at z.
        for (const float x : {-1.0f, 1.0f}) {
            engine::GameObject& piece = world.createObject("Piece", &barricade.transform());
            piece.transform().setLocalPosition({x, 0, 0});
        }
        kart().isStunned = alreadyStunned;
        driveUntilDisabled(barricade);
        ASSERT_FALSE(haptics().events.empty());
        EXPECT_EQ(haptics().events[0].amplitude, 0.4f);
        EXPECT_EQ(trace.named("stun").size(), alreadyStunned ? 0u : 1u);
        if (!alreadyStunned) {
            EXPECT_EQ(trace.named("stun")[0].text, "barricade");
        }
        // Holds in both rounds: the fresh kart has just been stunned, and for the other the flag
        // set by hand is left alone, as no new stun is traced.
        EXPECT_TRUE(kart().isStunned);
        seconds(1.1f);
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_NEAR(barricade.transform().child(i)->position().z, z + 8, 1e-3f);
        EXPECT_NEAR(barricade.transform().position().z, z, 1e-3f) << "the barricade stays";
        kart().isStunned = false;
    }
}

TEST_F(PlayerHazardTest, StunWobblesForThreeQuartersOfASecondThenSpeedRecovers) {
    kart().StunPlayer();
    EXPECT_TRUE(kart().isStunned);
    EXPECT_TRUE(kart().StunnedParticle->activeSelf());
    EXPECT_EQ(trace.named("stun").back().text, "enemy");
    // The waits of 0.7 s and then 0.1 s bracket the end of the stun at 0.75 s.
    seconds(0.7f);
    EXPECT_TRUE(kart().isStunned);
    EXPECT_LT(kart().currentSpeed, kart().CarSpeed) << "slows while stunned";
    seconds(0.1f);
    EXPECT_FALSE(kart().isStunned);
    EXPECT_FALSE(kart().StunnedParticle->activeSelf());
    seconds(2.0f);
    EXPECT_FLOAT_EQ(kart().currentSpeed, kart().CarSpeed);
}

// The boost ends while the kart is still getting over the stun: it must settle at the speed it
// has after the boost, not at the boost speed it had when the stun ended.
TEST_F(PlayerHazardTest, AStunEndingDuringABoostRecoversToTheSpeedAfterTheBoost) {
    engine::GameObject& pad = engine.world().createObject("Pad");
    kart().CollectBoost(pad.transform());
    // The stun starts 0.1 s into the boost and is over by 0.9 s, with the boost still on; by 1.4 s
    // the boost has ended too. Changing one wait can lose that overlap, which the two ASSERTs
    // guard.
    seconds(0.1f);
    kart().StunPlayer();
    seconds(0.8f);
    ASSERT_FALSE(kart().isStunned);
    ASSERT_TRUE(kart().HasBoost) << "the stun ends during the boost";
    seconds(0.5f);
    EXPECT_FALSE(kart().HasBoost);
    seconds(2.0f);
    EXPECT_FLOAT_EQ(kart().CarSpeed, kart().DefaultSpeed);
    EXPECT_FLOAT_EQ(kart().currentSpeed, kart().DefaultSpeed);
    frames(60);
    EXPECT_FLOAT_EQ(kart().currentSpeed, kart().DefaultSpeed) << "and stays there";
}

TEST_F(PlayerHazardTest, SecondStunDuringTheFirstEndsWithTheFirstChain) {
    kart().StunPlayer();
    seconds(0.4f);
    kart().StunPlayer();
    // At 0.8 s the first chain, due at 0.75 s, has ended, while the second, started at 0.4 s,
    // would run until 1.15 s.
    seconds(0.4f);
    EXPECT_FALSE(kart().isStunned) << "the first chain to finish clears the flag";
    EXPECT_EQ(trace.named("stun").size(), 2u);
}

TEST_F(PlayerHazardTest, FinWallCrashHopsTwoBackAndTurnsByWholeDegrees) {
    frames(30);
    const engine::Vec3 at = kart().transform().position();
    kart().FinWallCrash();
    EXPECT_TRUE(body().isKinematic);
    seconds(0.6f);
    const engine::Vec3 after = kart().transform().position();
    EXPECT_NEAR(after.z, at.z - 2, 1e-3f);
    EXPECT_NEAR(after.x, at.x, 1e-3f);
    // The remainder gives a signed yaw, so 345 degrees reads as -15 and can be compared with the
    // range from -20 up to but not including 20.
    const float yaw =
        std::remainder(engine::eulerFromQuat(kart().transform().rotation()).y, 360.0f);
    EXPECT_NEAR(yaw, std::round(yaw), 1e-2f);
    EXPECT_GE(yaw, -20.0f);
    EXPECT_LT(yaw, 20.0f);
}

}  // namespace

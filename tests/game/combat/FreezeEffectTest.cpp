/*
 * Tests the freeze that an ice hit puts on a target: a tint, a two-second timer and the way back
 * to the old colour. Frames last 0.125 s, so 16 frames use up the two seconds and a 17th sees the
 * thaw.
 */
#include <gtest/gtest.h>

#include "CombatFixture.h"

namespace combat_test {
namespace {

using game::OrbTypes;

class FreezeEffectTest : public CombatFixture {
protected:
    FreezeEffectTest() : frozen(target("Frozen", {0, 1, 20})) {
        auto& model = engine.world().createObject("Model", &frozen.transform());
        auto& mesh = model.addComponent<engine::MeshRenderer>();
        mesh.color = kRed;
        frozen.model = engine::Ref(&mesh);
        // The colour to go back to is kept apart from the mesh, whose own colour the tint
        // overwrites.
        frozen.modelColor = kRed;
        run(1);  // the target starts
    }

    engine::Color color() const { return frozen.model->color; }

    static constexpr engine::Color kRed{1, 0, 0, 1};
    StubTarget& frozen;
};

TEST_F(FreezeEffectTest, TintClearsOnlyTheRedChannel) {
    EXPECT_EQ(game::FreezeEffect::Tint({0.8f, 0.5f, 0.25f, 0.5f}),
              engine::Color(0, 0.5f, 0.25f, 0.5f));
}

TEST_F(FreezeEffectTest, PureRedTurnsBlackForTwoSecondsThenComesBack) {
    frozen.Hit(1, OrbTypes::Ice);
    EXPECT_TRUE(frozen.freeze.hasIceEffect);
    // Pure red has nothing but its red channel, so clearing that leaves black; alpha stays 1.
    EXPECT_EQ(color(), engine::Color(0, 0, 0, 1));
    run(16);
    EXPECT_TRUE(frozen.freeze.hasIceEffect) << "the thaw is noticed on the next step";
    EXPECT_EQ(color(), engine::Color(0, 0, 0, 1));
    run(1);
    EXPECT_FALSE(frozen.freeze.hasIceEffect);
    EXPECT_EQ(color(), kRed);
}

TEST_F(FreezeEffectTest, SecondIceHitRestartsTheTwoSeconds) {
    frozen.Hit(1, OrbTypes::Ice);
    // Uses up one second. Without a restart the target would thaw on the ninth frame after the
    // second hit, well before the check at 16.
    run(8);
    frozen.Hit(1, OrbTypes::Ice);
    EXPECT_FLOAT_EQ(frozen.freeze.IceDuration, 2.0f);
    run(16);
    EXPECT_TRUE(frozen.freeze.hasIceEffect);
    run(1);
    EXPECT_FALSE(frozen.freeze.hasIceEffect);
}

TEST_F(FreezeEffectTest, BulletAndLightningHitsChangeNoElementalState) {
    // Both types hit the same target in turn, so a state left by the first would show in the
    // second round too.
    for (OrbTypes type : {OrbTypes::Bullet, OrbTypes::Lightning}) {
        frozen.Hit(50, type);
        run(1);
        EXPECT_FALSE(frozen.freeze.hasIceEffect) << game::OrbTypeName(type);
        EXPECT_FALSE(frozen.burn.hasFireEffect) << game::OrbTypeName(type);
        EXPECT_EQ(color(), kRed) << game::OrbTypeName(type);
    }
}

TEST_F(FreezeEffectTest, MissingPartIsReportedAndSkipped) {
    frozen.model = nullptr;
    frozen.Hit(1, OrbTypes::Ice);
    // A missing mesh costs the tint alone; the freeze itself still starts.
    EXPECT_TRUE(frozen.freeze.hasIceEffect);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "without a mesh"));
}

}  // namespace
}  // namespace combat_test

/*
 * Places copies of the OrbTarget and GiftBox templates on the road, strikes them through Hit or
 * Interact, and reads back labels, parts, colliders, burn state, the kart's orbs and the haptic
 * events. A copy starts up with the next frame, so each test sets its fields, steps a frame and
 * only then hits. The gift box tests build on the orb tests because a burst box releases an orb of
 * its own, which is then hit and collected like a placed one.
 */
#include <gtest/gtest.h>

#include "TargetFixture.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/GiftBox.h"
#include "game/combat/OrbBehaviour.h"
#include "game/track/ObstacleMovement.h"

namespace combat_test {
namespace {

using game::OrbBehaviour;
using game::OrbTypes;

class OrbTargetTest : public TargetFixture {
protected:
    // Type and value are written before any frame has run, so start-up already sees them. No frame
    // is stepped here: callers run frames(1) before they read labels or hit.
    OrbBehaviour& orb(OrbTypes type, float value) {
        auto& o = placeWith<OrbBehaviour>("OrbTarget", {0, 1, 20});
        o.OrbType = type;
        o.OrbValue = value;
        return o;
    }
    // Lit needs both an active object and a positive emission rate, since an active particle
    // system that emits nothing shows no fire.
    static bool flamesLit(const engine::Component& target) {
        const engine::GameObject& flames = part(target, "Flames");
        return flames.activeSelf() &&
               flames.getComponent<engine::ParticleSystem>()->emissionRate > 0;
    }
};

TEST_F(OrbTargetTest, ShowsTheModelAndTitleOfItsElement) {
    const struct {
        OrbTypes type;
        const char* model;
        const char* title;
    } cases[] = {{OrbTypes::Bullet, "Bullet", "BULLET"},
                 {OrbTypes::Fire, "Fire", "FIRE"},
                 {OrbTypes::Ice, "Ice", "ICE"},
                 {OrbTypes::Lightning, "Lightning", "LIGHTNING"}};
    for (const auto& c : cases) {
        OrbBehaviour& o = orb(c.type, 12);
        frames(1);
        EXPECT_EQ(text(o, "Title"), c.title);
        EXPECT_EQ(text(o, "Value"), "12");
        // Walks through all the names so that a second model left visible fails too. The
        // std::string makes the comparison one of text, not of pointers.
        for (const char* model : game::kOrbTypeNames) {
            EXPECT_EQ(shown(o, std::string("Models/") + model), model == std::string(c.model))
                << c.title << " shows " << model;
        }
    }
}

TEST_F(OrbTargetTest, HitsMoveTheValueWithinZeroAndItsMaximum) {
    // Damage is added to an orb target: 240 + 30 = 270 stops at 250, 245 + 5 lands exactly on 250,
    // 7 + 3 gives 10, and 3 - 10 = -7 stops at 0.
    const struct {
        float start;
        float damage;
        const char* shows;
    } cases[] = {{240, 30, "250"}, {245, 5, "250"}, {7, 3, "10"}, {3, -10, "0"}};
    for (const auto& c : cases) {
        OrbBehaviour& o = orb(OrbTypes::Ice, c.start);
        frames(1);
        o.Hit(c.damage, OrbTypes::Bullet);
        EXPECT_EQ(text(o, "Value"), c.shows) << c.start << " hit for " << c.damage;
    }
}

TEST_F(OrbTargetTest, DrivingIntoItAddsItsOrbToTheKartAndHidesIt) {
    OrbBehaviour& o = orb(OrbTypes::Ice, 7);
    frames(1);
    o.Interact();
    // Fatal on failure, because front() below needs an entry to read.
    ASSERT_FALSE(kart().orbList.empty());
    EXPECT_EQ(kart().orbList.front().type, OrbTypes::Ice);
    EXPECT_FLOAT_EQ(kart().orbList.front().value, 7.0f);
    EXPECT_FALSE(o.gameObject().activeSelf());
    EXPECT_FALSE(hasVolume(o));
    ASSERT_FALSE(haptics().events.empty());
    EXPECT_EQ(haptics().events.back().what,
              engine::hapticPresetName(engine::HapticPreset::RigidImpact));
}

TEST_F(OrbTargetTest, FireHitMakesItGainFromEveryBurnTick) {
    OrbBehaviour& o = orb(OrbTypes::Fire, 10);
    frames(1);
    o.Hit(25, OrbTypes::Fire);  // ticks of 3
    EXPECT_TRUE(flamesLit(o));
    seconds(2.1f);
    EXPECT_FALSE(o.burn.hasFireEffect);
    // 35 is the start of 10 plus the hit of 25, so the rest came from burning. The number of ticks
    // is left open: a gain of 12 passes as four ticks, while 13 would leave a remainder of 1.
    const float gained = o.OrbValue - 35;
    EXPECT_GT(gained, 0.0f);
    EXPECT_FLOAT_EQ(std::fmod(gained, 3.0f), 0.0f) << "every tick adds 3";
}

class GiftBoxTest : public OrbTargetTest {
protected:
    // Steps the first frame itself, so the box has started when a test gets it. Each call adds
    // another box at the same place and leaves earlier ones standing.
    game::GiftBox& box() {
        auto& b = placeWith<game::GiftBox>("GiftBox", {0, 1, 20});
        frames(1);
        return b;
    }
    static OrbBehaviour& hiddenOrb(const game::GiftBox& b) {
        return *part(b, "Orb").getComponent<OrbBehaviour>();
    }
};

TEST_F(GiftBoxTest, ShotDownItBurstsAndReleasesItsOrb) {
    game::GiftBox& b = box();
    EXPECT_EQ(text(b, "Health"), "10");
    EXPECT_FALSE(shown(b, "Orb"));
    b.Hit(4, OrbTypes::Bullet);
    EXPECT_EQ(text(b, "Health"), "6");
    EXPECT_TRUE(hasVolume(b));

    // 6 - 7 would be -1, so this hit also covers the stop at zero. As a fire hit it would light
    // the flames if the box survived it.
    b.Hit(7, OrbTypes::Fire);
    EXPECT_EQ(text(b, "Health"), "0");
    EXPECT_FALSE(shown(b, "Health"));
    EXPECT_FALSE(shown(b, "Flames")) << "the burst puts the fire out";
    EXPECT_FALSE(b.burn.hasFireEffect);
    EXPECT_FALSE(hasVolume(b));
    EXPECT_TRUE(shown(b, "Box")) << "the box grows for 0.125 s first";
    EXPECT_FALSE(shown(b, "Orb"));

    // 0.15 s outlasts the 0.125 s of growth, so the box has given way to the orb.
    seconds(0.15f);
    EXPECT_FALSE(shown(b, "Box"));
    ASSERT_TRUE(shown(b, "Orb"));
    frames(1);  // the released orb starts
    OrbBehaviour& released = hiddenOrb(b);
    EXPECT_FLOAT_EQ(released.OrbValue, 5.0f);
    // The element is drawn at random, so the expected title is looked up from the orb's own type.
    EXPECT_EQ(text(released, "Title"),
              OrbBehaviour::kOrbTitles[static_cast<int>(released.OrbType)]);

    // The released orb now behaves as a placed one: 5 + 3 = 8 is what the kart receives.
    released.Hit(3, OrbTypes::Bullet);
    released.Interact();
    EXPECT_EQ(kart().orbList.front().type, released.OrbType);
    EXPECT_FLOAT_EQ(kart().orbList.front().value, 8.0f);
}

TEST_F(GiftBoxTest, HealthStaysBetweenZeroAndItsStart) {
    game::GiftBox& b = box();
    // For a box, damage lowers health, so -5 would raise it to 15; it stays at 10. The next hit
    // leaves 9.6, which still reads 10.
    b.Hit(-5, OrbTypes::Bullet);
    EXPECT_EQ(text(b, "Health"), "10");
    b.Hit(0.4f, OrbTypes::Bullet);
    EXPECT_EQ(text(b, "Health"), "10") << "the shown health rounds up";
    b.Hit(50, OrbTypes::Bullet);
    EXPECT_EQ(text(b, "Health"), "0");
}

TEST_F(GiftBoxTest, IceHitTintsTheBoxAndSlowsItsSwayUntilItThaws) {
    game::GiftBox& b = box();
    auto* movement = b.getComponent<game::ObstacleMovement>();
    ASSERT_NE(movement, nullptr);
    // Read before the hit, as the reference for both the tint, which takes only x to 0, and the
    // thawed colour.
    const engine::Color own = color(b, "Box/Model");
    b.Hit(1, OrbTypes::Ice);
    EXPECT_EQ(color(b, "Box/Model"), engine::Color(0, own.y, own.z, own.w));
    EXPECT_TRUE(movement->hasIceEffect);
    seconds(2.1f);
    EXPECT_EQ(color(b, "Box/Model"), own);
    EXPECT_FALSE(movement->hasIceEffect);
}

TEST_F(GiftBoxTest, BurstingStopsItsMovement) {
    game::GiftBox& b = box();
    auto* movement = b.getComponent<game::ObstacleMovement>();
    ASSERT_NE(movement, nullptr);
    EXPECT_TRUE(movement->enabled());
    b.Hit(50, OrbTypes::Bullet);
    // No frame runs between the hit and this check: movement has to stop within Hit itself.
    EXPECT_FALSE(movement->enabled());
}

TEST_F(GiftBoxTest, DrivingIntoItSmashesItAndGivesNothing) {
    game::GiftBox& b = box();
    // Compared by count, so the check holds whatever orbs the kart starts with.
    const auto orbsBefore = kart().orbList.size();
    b.Interact();
    EXPECT_FALSE(hasVolume(b));
    ASSERT_FALSE(haptics().events.empty());
    EXPECT_EQ(haptics().events.back().what, "constant");
    EXPECT_FLOAT_EQ(haptics().events.back().amplitude, 0.3f);
    EXPECT_TRUE(shown(b, "Box"));
    seconds(0.1f);
    EXPECT_FALSE(shown(b, "Box"));
    EXPECT_FALSE(shown(b, "Orb"));
    EXPECT_EQ(kart().orbList.size(), orbsBefore);
}

// Driving into a burning box puts its fire out with it; a burn tick while it flies apart must
// not empty it and let its orb out.
TEST_F(GiftBoxTest, SmashingABurningBoxPutsOutItsFlamesAndReleasesNothing) {
    // Health 1 left: a tick would empty the box; health 8: the ticks would not.
    for (const float fireDamage : {9.0f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "fire hit for " << fireDamage);
        game::GiftBox& b = box();
        b.burn.FireHitRate = 0;  // a tick on every frame
        b.Hit(fireDamage, OrbTypes::Fire);
        ASSERT_TRUE(flamesLit(b));
        frames(1);
        b.Interact();
        EXPECT_FALSE(b.burn.hasFireEffect);
        seconds(0.2f);
        EXPECT_FALSE(shown(b, "Box"));
        // Reads activeSelf, not shown: under a hidden parent, shown is false even for an orb that
        // was switched on.
        EXPECT_FALSE(part(b, "Orb").activeSelf()) << "a smash never releases the orb";
        EXPECT_FALSE(part(b, "Flames").activeSelf()) << "no flames left burning on the road";
    }
}

TEST_F(GiftBoxTest, EachBoxDrawsItsElementAtStart) {
    bool seen[4] = {};
    // The enum value is the index, so it has to stay within 0 to 3 and follow the order of
    // kOrbTypeNames. With even odds, 40 draws miss some element in about 1 of 25,000 runs.
    for (int i = 0; i < 40; ++i) seen[static_cast<int>(hiddenOrb(box()).OrbType)] = true;
    for (int element = 0; element < 4; ++element)
        EXPECT_TRUE(seen[element]) << game::kOrbTypeNames[element];
}

}  // namespace
}  // namespace combat_test

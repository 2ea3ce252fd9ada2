/*
 * Tests gates that change a player stat when the kart drives through and whose number moves when
 * shot. Helpers place a plain, limited or locked gate and set its fields; the test then runs a
 * frame, so that the gate starts with them, before it reads labels or sends hits. Hit() works on
 * the lock while there is one and on the number after that. Interact() stands for the kart
 * passing: it closes the gate and its neighbours, and an open gate pays its bonus.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "TargetFixture.h"
#include "game/combat/FillBar.h"
#include "game/combat/GateBehaviour.h"
#include "game/economy/PlayerStatManager.h"
#include "game/player/AuthoredField.h"
#include "support/ExpectNear.h"

namespace combat_test {
namespace {

using game::GateBehaviour;
using game::OrbTypes;
using Types = GateBehaviour::GateTypes;

// Paths from the gate's root to its parts. They must follow the authored hierarchy, or the lookups
// fail.
constexpr const char* kPanel = "Assembly/Panel";
constexpr const char* kBackground = "Assembly/ValueDisplay/Background";
constexpr const char* kValue = "Assembly/ValueDisplay/Value";
constexpr const char* kTitle = "Assembly/ValueDisplay/Title";
constexpr const char* kStep = "Assembly/LimitHolder/Step";
constexpr const char* kLockDisplay = "Assembly/LockDisplay";
constexpr const char* kValueDisplay = "Assembly/ValueDisplay";

class GateBehaviourTest : public TargetFixture {
protected:
    // The fields are set after placing, so callers run a frame before they read what the gate
    // shows.
    GateBehaviour& gate(Types type, float value, float x = 0, float z = 20) {
        auto& g = placeWith<GateBehaviour>("Gate", {x, 1, z});
        g._gateType = type;
        g._gateValue = value;
        return g;
    }
    GateBehaviour& limited(float value, float step) {
        GateBehaviour& g = gate(Types::Damage, value);
        // The flag is set by its field name. The check makes a renamed field fail here and not as
        // a puzzling result later.
        EXPECT_TRUE(testing_support::setAuthored(g, "isLimitedGate", true));
        g.LimitValue = step;
        return g;
    }
    GateBehaviour& locked(float value, float lock) {
        GateBehaviour& g = gate(Types::Damage, value);
        EXPECT_TRUE(testing_support::setAuthored(g, "isLockedGate", true));
        // The lock before the multiplier is applied; LockedGateValue() gives what is left during
        // play.
        g._lockedGateValue = lock;
        return g;
    }
    // The texts floating over the kart, newest last.
    std::vector<const engine::Label*> floatingTexts() {
        std::vector<const engine::Label*> labels;
        for (const engine::Transform* child : textSurface().transform().children()) {
            // Children without a label are passed over. The pointers belong to the scene, so use
            // them before more frames run.
            if (auto* label = child->gameObject().getComponentInChildren<engine::Label>(true))
                labels.push_back(label);
        }
        return labels;
    }
    game::PlayerStatManager& stats() { return *game::PlayerStatManager::Instance(); }
};

TEST_F(GateBehaviourTest, NegativeGateShotUpToPositiveTakesThePositiveLook) {
    GateBehaviour& shot = gate(Types::Damage, -5);
    // Positive from the start, this gate supplies the colours that the shot one must take on.
    GateBehaviour& positive = gate(Types::Damage, 7, 3);
    frames(1);
    EXPECT_EQ(text(shot, kValue), "-5");
    EXPECT_EQ(text(shot, kTitle), "DAMAGE");
    EXPECT_FALSE(shown(shot, "GateHolder"));
    EXPECT_NE(color(shot, kPanel), color(positive, kPanel));
    EXPECT_NE(color(shot, kBackground), color(positive, kBackground));

    // Damage adds to the number, whatever the element: -5 + 4 = -1, then -1 + 8 = 7.
    shot.Hit(4, OrbTypes::Fire);
    EXPECT_EQ(text(shot, kValue), "-1");
    EXPECT_NE(color(shot, kPanel), color(positive, kPanel)) << "still below zero";

    shot.Hit(8, OrbTypes::Bullet);
    EXPECT_FLOAT_EQ(shot.GateValue(), 7.0f);
    EXPECT_EQ(text(shot, kValue), "7");
    EXPECT_EQ(color(shot, kPanel), color(positive, kPanel));
    EXPECT_EQ(color(shot, kBackground), color(positive, kBackground));
}

TEST_F(GateBehaviourTest, NumberShowsItsWholePartTowardZero) {
    GateBehaviour& g = gate(Types::Rate, 1);
    frames(1);
    EXPECT_EQ(text(g, kTitle), "FIRE RATE");
    const struct {
        float value;
        // Fractions are cut, so -0.5 shows 0 without a sign. Values too large for an int stop at
        // 2147483647 on either side of zero, and NaN shows 0.
        const char* shows;
    } cases[] = {{12.7f, "12"},
                 {-0.5f, "0"},
                 {-3.5f, "-3"},
                 {3e10f, "2147483647"},
                 {-std::numeric_limits<float>::infinity(), "-2147483647"},
                 {std::numeric_limits<float>::quiet_NaN(), "0"}};
    for (const auto& c : cases) {
        g.SetGateValue(c.value);
        EXPECT_EQ(text(g, kValue), c.shows) << c.value;
    }
}

TEST_F(GateBehaviourTest, LimitedGateMovesByItsStepWhateverTheDamage) {
    const struct {
        float step;
        const char* label;
        // Red stays at 1, so a shade of 1 gives a white label and a lower one a red label.
        float shade;  // green and blue of the step label
        std::vector<std::string> afterHits;
    } cases[] = {{-1, "-1", 0.30588236f, {"2", "1", "0"}},
                 {2.5f, "+2.5", 1.0f, {"5.5", "8", "10.5"}}};
    // A gate without a step, as the measure for the smaller number of limited gates.
    const GateBehaviour& plain = gate(Types::Damage, 3, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        GateBehaviour& g = limited(3, c.step);
        frames(1);
        EXPECT_TRUE(shown(g, kStep));
        EXPECT_EQ(text(g, kStep), c.label);
        EXPECT_EQ(part(g, kStep).getComponent<engine::Label>()->color,
                  engine::Color(1, c.shade, c.shade, 1));
        EXPECT_FLOAT_EQ(part(g, kValue).getComponent<engine::Label>()->fontSize,
                        part(plain, kValue).getComponent<engine::Label>()->fontSize * 0.75f);
        // Even a hit of 0 moves the number by a whole step: 3 becomes 5.5, 8 and 10.5. Limited
        // gates show the fraction that plain gates cut.
        const float damages[] = {100, 0.5f, 0};
        for (std::size_t i = 0; i < 3; ++i) {
            g.Hit(damages[i], OrbTypes::Bullet);
            EXPECT_EQ(text(g, kValue), c.afterHits[i]);
        }
    }
}

TEST_F(GateBehaviourTest, LockedGateNeedsLockTimesMultiplierAndDropsTheOverflow) {
    // Set before the gate starts, so that its lock becomes 30 * 2 = 60.
    engine.settings().setFloat("LockedGateMultiplier", 2);
    GateBehaviour& g = locked(4, 30);
    frames(1);
    EXPECT_TRUE(shown(g, kLockDisplay));
    EXPECT_FALSE(shown(g, kValueDisplay));
    const auto& bar = *part(g, "Assembly/LockDisplay/Bar/Fill").getComponent<game::FillBar>();
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f);

    // 60 - 59 leaves 1, so the bar stands at 1 / 60 and the gate is still locked.
    g.Hit(59, OrbTypes::Bullet);
    EXPECT_FLOAT_EQ(g.LockedGateValue(), 1.0f) << "60 to shoot open, not 30";
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f / 60.0f);
    EXPECT_TRUE(shown(g, kLockDisplay));
    EXPECT_FLOAT_EQ(g.GateValue(), 4.0f) << "hits on the lock leave the number alone";

    // The lock needs one more point; the other 99 do not reach the number, which stays at 4.
    g.Hit(100, OrbTypes::Bullet);
    EXPECT_EQ(g.LockedGateValue(), 0.0f);
    EXPECT_FALSE(shown(g, kLockDisplay));
    EXPECT_TRUE(shown(g, kValueDisplay));
    EXPECT_EQ(text(g, kValue), "4") << "the overflow is lost";
    EXPECT_EQ(text(g, kTitle), "DAMAGE");

    g.Hit(3, OrbTypes::Bullet);
    EXPECT_EQ(text(g, kValue), "7") << "open now: hits raise the number";
}

// With nothing to shoot away, the gate shows its number from the first frame and needs no hit.
TEST_F(GateBehaviourTest, LockOfZeroOpensAtOnce) {
    GateBehaviour& g = locked(6, 0);
    frames(1);
    EXPECT_FALSE(shown(g, kLockDisplay));
    EXPECT_TRUE(shown(g, kValueDisplay));
    EXPECT_EQ(text(g, kValue), "6");
}

TEST_F(GateBehaviourTest, RowSinksTogetherAndOnlyThePassedGateGivesItsBonus) {
    GateBehaviour& passed = gate(Types::Damage, 10, -3);
    GateBehaviour& middle = gate(Types::Rate, 20, 0);
    GateBehaviour& far = gate(Types::Damage, 30, 3);
    // The link is set on the passed gate alone, yet both neighbours must close with it.
    passed.NeighbourGates = {engine::Ref(&middle), engine::Ref(&far)};
    frames(1);
    // Taken before the pass, so the checks measure the change and do not depend on the starting
    // stats.
    const float rateBefore = stats().GateFireRateValue;
    const float damageBefore = stats().GateDamageValue;

    passed.Interact();
    // Volumes go at once, before the sinking, so the kart cannot collect a second gate of the row.
    EXPECT_FALSE(hasVolume(passed));
    EXPECT_FALSE(hasVolume(middle));
    EXPECT_FALSE(hasVolume(far));
    seconds(0.4f);
    for (const GateBehaviour* g : {&passed, &middle, &far})
        EXPECT_FLOAT_EQ(g->transform().position().y, -5.0f) << g->gameObject().name();
    // Just the passed gate's 10 is added. The far gate is a damage gate too, and its 30 would show
    // here.
    EXPECT_FLOAT_EQ(stats().GateDamageValue, damageBefore + 10);
    EXPECT_FLOAT_EQ(stats().GateFireRateValue, rateBefore);
    EXPECT_EQ(text(far, kValue), "30") << "a closed gate keeps its number";

    const auto gates = trace.named("gate");
    ASSERT_EQ(gates.size(), 1u);
    EXPECT_EQ(gates[0].text, "Damage");
    EXPECT_EQ(gates[0].number, 10);
    const auto labels = floatingTexts();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->text, "+DAMAGE");
}

TEST_F(GateBehaviourTest, PassedGateNamesItsStatInGreenOrRed) {
    // Zero counts as a gain. The sign comes from the value itself, so -0.5 is a loss although its
    // number shows 0.
    const struct {
        Types type;
        float value;
        const char* label;
        engine::Color color;
    } cases[] = {{Types::Damage, 0, "+DAMAGE", {0, 1, 0, 1}},
                 {Types::Damage, -3, "-DAMAGE", {1, 0, 0, 1}},
                 {Types::Rate, 4, "+FIRE RATE", {0, 1, 0, 1}},
                 {Types::Rate, -0.5f, "-FIRE RATE", {1, 0, 0, 1}}};
    for (const auto& c : cases) {
        GateBehaviour& g = gate(c.type, c.value);
        frames(1);
        g.Interact();
        const auto labels = floatingTexts();
        ASSERT_FALSE(labels.empty());
        // Texts of earlier rounds may still be floating, so the newest one is read.
        EXPECT_EQ(labels.back()->text, c.label);
        EXPECT_EQ(labels.back()->color, c.color) << c.label;
    }
}

TEST_F(GateBehaviourTest, LockedGateDrivenThroughGivesNothingButSinksWithItsRow) {
    // Both values are far from zero, so a bonus of 50 paid through the lock could not be missed.
    GateBehaviour& g = locked(50, 10);
    GateBehaviour& neighbour = gate(Types::Damage, 5, 3);
    g.NeighbourGates = {engine::Ref(&neighbour)};
    frames(1);
    const float damageBefore = stats().GateDamageValue;
    g.Interact();
    // Time enough for the row to sink to -5, as the neighbour must even when no bonus is paid.
    seconds(0.4f);
    EXPECT_FLOAT_EQ(stats().GateDamageValue, damageBefore);
    EXPECT_TRUE(trace.named("gate").empty());
    EXPECT_TRUE(floatingTexts().empty());
    EXPECT_FLOAT_EQ(neighbour.transform().position().y, -5.0f);
    EXPECT_FALSE(hasVolume(g));
}

}  // namespace
}  // namespace combat_test

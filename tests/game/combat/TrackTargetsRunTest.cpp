/*
 * Runs the whole chain once: a driving, shooting kart meets a gate, an orb target, a gift box and
 * an enemy, and the end state, the trace and the log show that each was dealt with.
 */
#include <gtest/gtest.h>

#include "TargetFixture.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/GateBehaviour.h"
#include "game/combat/GiftBox.h"
#include "game/combat/OrbBehaviour.h"

namespace combat_test {
namespace {

// One of each target on a short stretch of road, met by the kart as it drives and shoots.
class TrackTargetsRunTest : public TargetFixture {};

TEST_F(TrackTargetsRunTest, KartDrivesThroughOneOfEachTarget) {
    auto& gate = placeWith<game::GateBehaviour>("Gate", {0, 1, 12});
    auto& orb = placeWith<game::OrbBehaviour>("OrbTarget", {0, 1, 24});
    auto& box = placeWith<game::GiftBox>("GiftBox", {0, 1, 36});
    // Held by handle because the enemy is destroyed during the run: the handle then turns empty,
    // where a plain reference would dangle.
    const engine::Ref<game::EnemyBehaviour> enemy(
        &placeWith<game::EnemyBehaviour>("EnemyKart", {0, 1, 70}));
    const auto orbsBefore = kart().orbList.size();
    log.lines.clear();
    play();
    kart().currentSpeed = kart().CarSpeed;

    seconds(8.0f);

    // The last target stands at z 70, so 80 means that the kart got past them all.
    EXPECT_GT(kart().transform().position().z, 80.0f) << "the kart drove down the stretch";
    EXPECT_EQ(trace.named("gate").size(), 1u);
    EXPECT_LT(gate.transform().position().y, 0.0f) << "the passed gate sank";
    EXPECT_FALSE(orb.gameObject().activeSelf()) << "the orb target was collected";
    EXPECT_GT(kart().orbList.size(), orbsBefore);
    EXPECT_FALSE(shown(box, "Box")) << "the gift box burst or was smashed";
    EXPECT_FALSE(enemy) << "the enemy was shot down or rammed";
    EXPECT_EQ(trace.named("enemy").size(), 1u);
    EXPECT_FALSE(trace.named("hit").empty()) << "the kart's shots met the targets";
    // Warnings are tolerated; only errors fail the run.
    for (const auto& line : log.lines) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace combat_test

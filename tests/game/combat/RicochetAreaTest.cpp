/*
 * Checks how a bullet's RicochetArea gathers targets and picks the nearest. The FindClosest tests
 * fill ricochetPoints by hand, so they don't depend on collection, while the collection tests send
 * objects through touch and inspect the list.
 */
#include <gtest/gtest.h>

#include "CombatFixture.h"

namespace combat_test {
namespace {

using game::OrbTypes;

class RicochetAreaTest : public CombatFixture {
protected:
    // Members are initialised in the order of their declaration, and area is derived from bullet,
    // so bullet has to stay declared first.
    RicochetAreaTest() : bullet(fire(OrbTypes::Lightning, 1, {0, 1, 0})), area(areaOf(bullet)) {
        area.gameObject().setActive(true);
    }

    game::BulletBehaviour& bullet;
    game::RicochetArea& area;
};

TEST_F(RicochetAreaTest, FindClosestIsZeroWhenNothingWasCollected) {
    EXPECT_EQ(area.FindClosest(), engine::Vec3(0));
}

TEST_F(RicochetAreaTest, FindClosestPicksTheNearestAndTheEarlierOnATie) {
    // Distances from (0, 1, 0): the first row has 9, 4 and 6. In the third, (0, 9, 1) is about 8.1
    // away and (3, 1, 3) about 4.2; on the ground alone the first would win with 1.
    const struct {
        engine::Vec3 a, b, c;
        engine::Vec3 closest;
    } cases[] = {
        {{0, 1, 9}, {0, 1, 4}, {0, 1, 6}, {0, 1, 4}},
        {{3, 1, 0}, {-3, 1, 0}, {0, 1, 5}, {3, 1, 0}},  // a tie: the earlier wins
        {{0, 9, 1}, {3, 1, 3}, {0, 1, 10}, {3, 1, 3}},  // height counts in the distance
    };
    for (const auto& c : cases) {
        // One area serves all rows. Earlier targets stay in the world, but only collected ones
        // count.
        area.ricochetPoints.clear();
        for (const engine::Vec3& at : {c.a, c.b, c.c}) {
            area.ricochetPoints.emplace_back(&target("Point", at).gameObject());
        }
        EXPECT_EQ(area.FindClosest(), c.closest);
    }
}

TEST_F(RicochetAreaTest, FindClosestMeasuresFromWhereTheAreaIsNow) {
    area.ricochetPoints.emplace_back(&target("Behind", {0, 1, -4}).gameObject());
    area.ricochetPoints.emplace_back(&target("Ahead", {0, 1, 8}).gameObject());
    // From z 6, Ahead is 2 away and Behind 10; from the old place, Behind would win with 4 against
    // 8.
    bullet.transform().setPosition({0, 1, 6});
    EXPECT_EQ(area.FindClosest(), engine::Vec3(0, 1, 8));
}

TEST_F(RicochetAreaTest, FindClosestSkipsTargetsDestroyedSinceTheyWereCollected) {
    StubTarget& gone = target("Exploded", {0, 1, 2});
    area.ricochetPoints.emplace_back(&gone.gameObject());
    area.ricochetPoints.emplace_back(&target("Left", {0, 1, 9}).gameObject());
    engine.world().destroy(gone.gameObject());
    EXPECT_EQ(area.FindClosest(), engine::Vec3(0, 1, 9));
    // Index 1 relies on FindClosest leaving the expired entry in the list. With no live target
    // left, the answer is zero again.
    engine.world().destroy(*area.ricochetPoints[1]);
    EXPECT_EQ(area.FindClosest(), engine::Vec3(0));
}

TEST_F(RicochetAreaTest, CollectsRedirectTargetsOnceInOrderOfArrival) {
    StubTarget& first = target("FirstHit", {0, 1, 3});
    // The bullet meets this target before the area does, so the area must not offer it as the next
    // one.
    touch(bullet, first.gameObject());
    StubTarget& enemy = target("Enemy", {4, 1, 4});
    StubTarget& wall = target("Wall", {5, 1, 5}, "Obstacle");
    engine::GameObject& barricade = prop("Barricade", "Barricade", {6, 0.5f, 6});
    engine::GameObject& cone = prop("Cone", "Cone", {7, 0.5f, 7});
    engine::GameObject& tree = engine.world().createObject("Tree");
    tree.addComponent<engine::BoxCollider>();
    // Eight contacts leave three entries: the first hit, the wall and the tree are refused, and
    // the second contacts of enemy and cone add nothing.
    for (engine::GameObject* other : {&first.gameObject(), &enemy.gameObject(), &wall.gameObject(),
                                      &cone, &tree, &barricade, &enemy.gameObject(), &cone}) {
        touch(area, *other);
    }
    ASSERT_EQ(area.ricochetPoints.size(), 3u);
    EXPECT_EQ(area.ricochetPoints[0].get(), &enemy.gameObject());
    EXPECT_EQ(area.ricochetPoints[1].get(), &cone);
    EXPECT_EQ(area.ricochetPoints[2].get(), &barricade);
}

TEST_F(RicochetAreaTest, BarricadeAlreadyMetIsStillCollected) {
    StubTarget& both = target("Crate", {0, 1, 3}, "Barricade");
    // Being on the bullet's IgnoreList does not keep a barricade out of the area.
    bullet.IgnoreList.emplace_back(&both.gameObject());
    touch(area, both.gameObject());
    EXPECT_EQ(area.ricochetPoints.size(), 1u);
}

}  // namespace
}  // namespace combat_test

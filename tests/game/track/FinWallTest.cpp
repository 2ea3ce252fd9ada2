/*
 * Hits walls on the finish road and checks their remaining health, the number shown, and what
 * becomes of the wall and its money when it breaks. SetUp stores the wall health before loading
 * the scene and then collects the walls of the second of three road pieces. The tests strike the
 * first wall through wall(), and the trace shows how many breaks were recorded.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collider.h"
#include "engine/render/ui/Label.h"
#include "game/track/FinishRoadFixture.h"

namespace {

// One row of plain walls of health 30 on the shipped finish road.
class FinWallTest : public testing_support::FinishRoadFixture {
protected:
    void SetUp() override {
        engine.settings().setString("LevelEndWallHealths", "30");
        load();
        // The level end exists only once the scene is loaded, so the armour can't be switched off
        // any earlier.
        levelEnd().WallArmor = false;
        frames(2);
        ASSERT_EQ(pieces().size(), 3u);
        walls = wallsOf(*pieces()[1]);
        // walls[0] takes the hits and walls[1] serves as the untouched neighbour.
        ASSERT_GE(walls.size(), 2u);
    }
    game::FinWall& wall() { return *walls[0]; }
    std::string shown() { return wall().WallHealthText->text; }

    std::vector<game::FinWall*> walls;
};

TEST_F(FinWallTest, ThirtyHitForTwelveThreeTimesBreaksOnTheThird) {
    EXPECT_EQ(shown(), "30");
    wall().Hit(12, game::OrbTypes::Bullet);
    EXPECT_EQ(shown(), "18");
    wall().Hit(12, game::OrbTypes::Bullet);
    EXPECT_EQ(shown(), "6");
    EXPECT_TRUE(wall().gameObject().activeSelf());
    EXPECT_TRUE(trace.named("wall").empty());

    // Fetched while the wall still stands, because breaking it detaches the money. The third hit
    // takes 12 from the remaining 6, which would be -6 without the floor at 0.
    engine::GameObject& money = *wall().WallMoney;
    wall().Hit(12, game::OrbTypes::Bullet);
    EXPECT_EQ(wall().WallHealth(), 0.0f) << "never below 0";
    EXPECT_FALSE(wall().gameObject().activeSelf());
    EXPECT_FALSE(wall().getComponent<engine::Collider>()->enabled());
    EXPECT_EQ(money.transform().parent(), nullptr) << "the money stays on the road";
    EXPECT_TRUE(money.activeInHierarchy());
    seconds(0.2f);
    EXPECT_FLOAT_EQ(money.transform().position().y, 1.0f);
    EXPECT_EQ(money.tag(), "FinMoney");

    const auto broken = trace.named("wall");
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0].number, 0) << "row";
    EXPECT_TRUE(walls[1]->gameObject().activeSelf()) << "its neighbour still stands";
}

TEST_F(FinWallTest, ElementsTakeExactlyTheDamage) {
    const game::OrbTypes elements[] = {game::OrbTypes::Bullet, game::OrbTypes::Fire,
                                       game::OrbTypes::Ice, game::OrbTypes::Lightning};
    float expected = 30;
    for (const game::OrbTypes element : elements) {
        SCOPED_TRACE(static_cast<int>(element));
        // Counted before the hit, so that an element which attached an effect to the wall would
        // show up as an extra component. Four hits of 5 leave 10, so the wall never breaks here.
        const std::size_t components = wall().gameObject().components().size();
        wall().Hit(5, element);
        expected -= 5;
        EXPECT_EQ(wall().WallHealth(), expected);
        seconds(0.5f);
        EXPECT_EQ(wall().WallHealth(), expected) << "no burn ticks on a wall";
        EXPECT_EQ(wall().gameObject().components().size(), components);
    }
}

TEST_F(FinWallTest, AnyRemainderStandsAndABrokenWallBreaksOnce) {
    // Leaves about 0.01, which must not be rounded down to a break.
    wall().Hit(29.99f, game::OrbTypes::Bullet);
    EXPECT_TRUE(wall().gameObject().activeSelf());
    EXPECT_GT(wall().WallHealth(), 0.0f);
    wall().Hit(1000, game::OrbTypes::Fire);
    EXPECT_EQ(wall().WallHealth(), 0.0f);
    // A second bullet of the same physics step still reaches it.
    wall().Hit(5, game::OrbTypes::Bullet);
    EXPECT_EQ(trace.named("wall").size(), 1u);
}

}  // namespace

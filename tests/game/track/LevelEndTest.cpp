/*
 * Checks how the level end turns saved settings into a finish road and how it keeps the best
 * distance. Settings are written first, then the scene is built and run for two frames, and the
 * placed pieces, their walls and the log are read back. Walls get their health from the saved
 * list, the end counter and a random armour. The best distance goes back into the settings and
 * moves a flag that rises out of the road.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/track/FinishRoadFixture.h"

namespace {

using testing_support::FinishRoadFixture;

class LevelEndTest : public FinishRoadFixture {
protected:
    // Relative to the parent, so the expected numbers leave out the level end's own z of 100.
    float localZ(const engine::GameObject* piece) const {
        return piece->transform().localPosition().z;
    }
    float surfaceLength(const engine::GameObject* piece) const {
        return piece->transform().child(0)->localScale().z;
    }
    engine::GameObject& flag() { return *levelEnd().HighScoreFlag; }
};

// The lead-in is 10 long and centred at 5, so row i is centred at 10 + L / 2 + i * L for row
// length L: 10 + 15 = 25 for the first default row, 10 + 10 = 20 at length 20. The expected end
// piece stands at L * (rows + 0.5): 30 * 12.5 = 375, 20 * 2.5 = 50, and 20 * 0.5 = 10 with no
// rows.
TEST_F(LevelEndTest, RoadLayoutFollowsTheSavedListAndRowLength) {
    struct Case {
        const char* list;  // nullptr: the design default
        float rowLength;   // 0: the design default
        std::vector<float> rowZ;
        std::vector<int> healths;
        float endZ;
    };
    const Case cases[] = {
        {nullptr,
         0,
         {25, 55, 85, 115, 145, 175, 205, 235, 265, 295, 325, 355},
         {4, 15, 30, 60, 100, 180, 320, 550, 900, 1500, 2500, 5000},
         375},
        {"10,20", 20, {20, 40}, {10, 20}, 50},
        {"", 20, {}, {}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list ? c.list : "default");
        // Clears what the case before saved; otherwise a case that leaves a setting out would not
        // see the default.
        engine.settings().deleteAll();
        if (c.list) engine.settings().setString("LevelEndWallHealths", c.list);
        if (c.rowLength > 0) engine.settings().setFloat("FinishWallDistance", c.rowLength);
        build();
        const std::vector<engine::GameObject*> placed = pieces();
        // The two extra pieces are the lead-in in front and the end piece at the back, which is
        // why row i is found at placed[i + 1].
        ASSERT_EQ(placed.size(), c.rowZ.size() + 2);
        EXPECT_EQ(localZ(placed.front()), 5.0f) << "lead-in";
        EXPECT_EQ(surfaceLength(placed.front()), 10.0f);
        EXPECT_EQ(placed.front()->transform().childCount(), 1u) << "the lead-in has no walls";
        for (std::size_t i = 0; i < c.rowZ.size(); ++i) {
            const engine::GameObject* row = placed[i + 1];
            EXPECT_EQ(localZ(row), c.rowZ[i]) << "row " << i;
            EXPECT_EQ(surfaceLength(row), c.rowLength > 0 ? c.rowLength : 30.0f);
            const std::vector<game::FinWall*> walls = wallsOf(*row);
            ASSERT_FALSE(walls.empty());
            for (const game::FinWall* wall : walls) {
                const float h = static_cast<float>(c.healths[i]);
                const bool armoured = wall->Armor->activeSelf();
                // Armour is drawn at random, so the expected health follows from what the wall
                // shows. The product is cut, not rounded: 15 * 1.5 = 22.5 gives 22.
                EXPECT_EQ(wall->WallHealth(), armoured ? std::trunc(h * 1.5f) : h) << "row " << i;
                EXPECT_EQ(wall->row, static_cast<int>(i));
            }
        }
        EXPECT_EQ(localZ(placed.back()), c.endZ) << "end piece";
        EXPECT_EQ(placed.back()->name(), "FinRoadEnd(Clone)");
    }
}

TEST_F(LevelEndTest, WallsTakeTheCounterAndArmourOnlyWhenAllowed) {
    struct Case {
        bool wallArmor;
        int endCounter;
        float plain;
        float armoured;
    };
    const Case cases[] = {{true, 3, 15, 22}, {false, 3, 15, 15}, {true, 1, 5, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.endCounter) + (c.wallArmor ? " armour" : " no armour"));
        engine.settings().setString("LevelEndWallHealths", "5,5,5,5,5,5,5,5");
        engine.settings().setInt("EndCounter", c.endCounter);
        // Uses load() and not build(), because WallArmor has to be set before the frames in which
        // the walls take their health.
        load();
        levelEnd().WallArmor = c.wallArmor;
        frames(2);
        int armouredWalls = 0;
        int plainWalls = 0;
        for (const engine::GameObject* piece : pieces()) {
            for (const game::FinWall* wall : wallsOf(*piece)) {
                const bool armoured = wall->Armor->activeSelf();
                // An armoured wall is a failure only in the case that forbids armour.
                EXPECT_TRUE(c.wallArmor || !armoured);
                EXPECT_EQ(wall->WallHealth(), armoured ? c.armoured : c.plain);
                (armoured ? armouredWalls : plainWalls) += 1;
            }
        }
        EXPECT_GT(plainWalls, 0);
        if (c.wallArmor) {
            EXPECT_GT(armouredWalls, 0) << "24 even draws and never armour";
        }
    }
}

// One bad entry rejects the whole list: the sound 4 and 15 before it lay no rows, and even the
// lead-in and the end piece are left out. The level end's own RoadlessEnd, tagged like the normal
// end, is switched on so that the level can still finish.
TEST_F(LevelEndTest, MalformedListLaysNoPieceAndStillEndsTheRoad) {
    engine.settings().setString("LevelEndWallHealths", "4, 15,x7,30");
    build();
    EXPECT_TRUE(pieces().empty());
    int errors = 0;
    for (const auto& line : log.lines) {
        // The fixture has no kart, which the game manager reports on its own.
        if (line.level != engine::LogLevel::Error || line.text.find("kart") != std::string::npos)
            continue;
        ++errors;
        EXPECT_NE(line.text.find("\"x7\""), std::string::npos) << line.text;
    }
    // One error for the whole list, and it quotes the entry that could not be read.
    EXPECT_EQ(errors, 1);
    ASSERT_TRUE(levelEnd().RoadlessEnd);
    EXPECT_TRUE(levelEnd().RoadlessEnd->activeInHierarchy());
    EXPECT_EQ(levelEnd().RoadlessEnd->tag(), "End");
}

TEST_F(LevelEndTest, AListLongerThanTheRoadHoldsLaysItsFirstHundredRowsWithOneError) {
    std::string list;
    // Each entry ends in a comma, so the list also ends in an empty one. The parser skips it, and
    // the error counts 20000, not 20001.
    for (int i = 0; i < 20000; ++i) list += "7,";
    engine.settings().setString("LevelEndWallHealths", list);
    build();
    EXPECT_EQ(pieces().size(), 100u + 2u);
    int errors = 0;
    for (const auto& line : log.lines) {
        if (line.level != engine::LogLevel::Error || line.text.find("kart") != std::string::npos)
            continue;
        ++errors;
        EXPECT_NE(line.text.find("20000 entries"), std::string::npos) << line.text;
    }
    EXPECT_EQ(errors, 1);
}

// Empty entries are skipped and blanks around a number are allowed, but an entry made only of
// blanks is an error. A single sign may lead the number. The largest int is accepted and one more
// is refused, not wrapped. On failure no list comes back and bad holds the entry at fault.
TEST_F(LevelEndTest, ParsingWallHealths) {
    struct Case {
        const char* text;
        std::vector<int> healths;
        const char* bad;  // nullptr when the list is sound
    };
    const Case cases[] = {
        {"4,15,30", {4, 15, 30}, nullptr},
        {",,4,,15,", {4, 15}, nullptr},
        {"", {}, nullptr},
        {" 7 , +8,-9", {7, 8, -9}, nullptr},
        {"2147483647", {2147483647}, nullptr},
        {"4,1.5", {}, "1.5"},
        {"4,abc,6", {}, "abc"},
        {"2147483648", {}, "2147483648"},
        {"+-3", {}, "+-3"},
        {"4 4", {}, "4 4"},
        {"4, ,5", {}, " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string bad;
        const auto healths = game::LevelEnd::ParseWallHealths(c.text, bad);
        if (c.bad) {
            EXPECT_FALSE(healths);
            EXPECT_EQ(bad, c.bad);
        } else {
            ASSERT_TRUE(healths);
            EXPECT_EQ(*healths, c.healths);
        }
    }
}

// Zero stands for no best yet, so a reached distance of -3 saves nothing and leaves the flag
// hidden, while 0.5 is enough to raise it. A shorter run, 20 after 50, keeps the old value.
TEST_F(LevelEndTest, BestDistanceIsKeptOnlyWhenBeaten) {
    struct Case {
        float saved;
        float reached;
        float kept;
    };
    const Case cases[] = {
        {100, 120, 120}, {120, 120, 120}, {0, 0.5f, 0.5f}, {0, -3, 0}, {50, 20, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.saved) + " then " + std::to_string(c.reached));
        engine.settings().deleteAll();
        // A case with nothing saved leaves the key out instead of writing 0.
        if (c.saved != 0) engine.settings().setFloat("HighScoreZ", c.saved);
        build();
        const bool flagWasUp = flag().activeSelf();
        EXPECT_EQ(flagWasUp, c.saved != 0) << "the flag stands at start-up only with a best";
        levelEnd().RecordDistance(c.reached);
        // Gives the flag time to finish rising before its height is read.
        seconds(0.5f);
        EXPECT_EQ(engine.settings().getFloat("HighScoreZ", 0), c.kept);
        EXPECT_EQ(flag().activeSelf(), c.kept != 0);
        if (c.kept != 0) {
            const engine::Vec3 at = flag().transform().position();
            // The saved value is a distance from the level end, not a world position: a best of
            // 120 puts the flag at z 220.
            EXPECT_FLOAT_EQ(at.z, kLevelEndZ + c.kept);
            EXPECT_NEAR(at.y, 0.0f, 1e-4f) << "risen out of the road";
        }
    }
}

TEST_F(LevelEndTest, NewBestRaisesTheFlagAgainFromBelowTheRoad) {
    engine.settings().setFloat("HighScoreZ", 140);
    build();
    // Lets the start-up rise finish, so the low height seen later can only come from the new
    // record.
    seconds(0.5f);
    EXPECT_FLOAT_EQ(flag().transform().position().z, kLevelEndZ + 140);
    levelEnd().RecordDistance(160);
    // Two frames, about 0.03 s, are enough to move the flag to its new z but leave it more than 1
    // unit below the road.
    frames(2);
    const engine::Vec3 rising = flag().transform().position();
    EXPECT_FLOAT_EQ(rising.z, kLevelEndZ + 160);
    EXPECT_LT(rising.y, -1.0f) << "starts 3 below the road";
    seconds(0.4f);
    EXPECT_NEAR(flag().transform().position().y, 0.0f, 1e-4f);
}

}  // namespace

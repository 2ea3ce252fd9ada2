/*
 * Puts items into a hash grid, moves them and takes them out, then compares what overlap queries
 * report with the items that should be there. A query passes its bounds together with the cells
 * worked out from them, and a lambda collects the visited ids. Results are sorted where just the
 * set matters and left alone where the visiting order is under test. remove and move are handed
 * the bounds the item has in the grid at that moment, so the tests keep those at hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "engine/physics/SpatialHashGrid.h"

namespace {

using engine::Bounds;
using engine::SpatialHashGrid;
using engine::Vec3;

class SpatialHashGridTest : public ::testing::Test {
protected:
    std::vector<std::int32_t> itemsOverlapping(const Bounds& query) const {
        std::vector<std::int32_t> found;
        grid.forEachOverlapping(query, grid.cellsOf(query),
                                [&](std::int32_t i) { found.push_back(i); });
        // Sorting takes the visiting order out of the result but keeps duplicates, so an item
        // reported twice still fails a comparison.
        std::sort(found.begin(), found.end());
        return found;
    }
    std::vector<std::int32_t> itemsAt(const Vec3& point) const {
        return itemsOverlapping({point, point});
    }
    // In the order the grid visits them, which decides the order contacts are found in.
    std::vector<std::int32_t> visitsAt(const Vec3& point) const {
        std::vector<std::int32_t> found;
        const Bounds query{point, point};
        grid.forEachOverlapping(query, grid.cellsOf(query),
                                [&](std::int32_t i) { found.push_back(i); });
        return found;
    }

    // Cells are 4 units wide: 3.5 falls in cell 0, 4.5 in cell 1 and -0.5 in cell -1.
    SpatialHashGrid grid{4.0f};
    using Items = std::vector<std::int32_t>;
};

TEST_F(SpatialHashGridTest, FindsItemsByTheirBoundsNotTheirCells) {
    grid.insert(7, {Vec3(-1, 0, 0), Vec3(5, 1, 1)});  // cells x = -1 .. 1
    EXPECT_EQ(itemsAt(Vec3(-0.5f, 0.5f, 0.5f)), Items{7});
    EXPECT_EQ(itemsAt(Vec3(4.5f, 0.5f, 0.5f)), Items{7});
    EXPECT_TRUE(itemsAt(Vec3(5.5f, 0.5f, 0.5f)).empty()) << "same cell, outside the bounds";
    EXPECT_TRUE(itemsAt(Vec3(-4.5f, 0.5f, 0.5f)).empty());
}

TEST_F(SpatialHashGridTest, ReportsAnItemOnceHoweverManyCellsBothSpan) {
    const Bounds wide{Vec3(-10, -10, -10), Vec3(10, 10, 10)};
    grid.insert(1, wide);
    grid.insert(2, {Vec3(3.9f), Vec3(4.1f)});  // straddles eight cells
    EXPECT_EQ(itemsOverlapping(wide), (Items{1, 2}));
    // The query covers cells 0 to 2 on each axis. Item 1 lies in all 27 of them and item 2 in
    // eight, yet each may be reported just once.
    EXPECT_EQ(itemsOverlapping({Vec3(3.95f), Vec3(8.0f)}), (Items{1, 2}));
}

TEST_F(SpatialHashGridTest, RemovingLeavesTheCellsNeighbours) {
    // Covers cells 0 and 1 in x. The first check looks in cell 1 and the last in cell 0, so a
    // removal has to reach both.
    const Bounds shared{Vec3(1, 1, 1), Vec3(6, 2, 2)};
    grid.insert(1, shared);
    grid.insert(2, shared);
    grid.insert(3, shared);
    grid.remove(2, shared);
    EXPECT_EQ(itemsAt(Vec3(5.5f, 1.5f, 1.5f)), (Items{1, 3}));
    grid.insert(2, shared);
    grid.remove(1, shared);
    grid.remove(3, shared);
    EXPECT_EQ(itemsAt(Vec3(1.5f)), Items{2});
}

TEST_F(SpatialHashGridTest, RemovingKeepsTheOthersInTheOrderTheyWereVisited) {
    // Each spans four cells; the newest is visited first in every one of them.
    const Bounds shared{Vec3(3, 0, 3), Vec3(5, 1, 5)};
    struct Case {
        const char* name;
        // Taken out in this order; left holds the rest in visiting order, newest first.
        Items removed;
        Items left;
    };
    const Case cases[] = {
        {"the newest", {5}, {4, 3, 2, 1}},
        {"the oldest", {1}, {5, 4, 3, 2}},
        {"one between", {3}, {5, 4, 2, 1}},
        {"every other one", {4, 2}, {5, 3, 1}},
        {"all but one, oldest first", {1, 2, 3, 4}, {5}},
        {"all", {5, 1, 3, 2, 4}, {}},
    };
    for (const Case& c : cases) {
        grid = SpatialHashGrid(4.0f);
        for (int item = 1; item <= 5; ++item) grid.insert(item, shared);
        for (int item : c.removed) grid.remove(item, shared);
        // Three of the four shared cells: (0, 0), (1, 1) and (0, 1) in x and z.
        for (const Vec3& corner :
             {Vec3(3.5f, 0.5f, 3.5f), Vec3(4.5f, 0.5f, 4.5f), Vec3(3.5f, 0.5f, 4.5f)})
            EXPECT_EQ(visitsAt(corner), c.left) << c.name;
        grid.insert(9, shared);  // a recycled entry goes to the front
        EXPECT_EQ(visitsAt(Vec3(4.5f, 0.5f, 4.5f)).front(), 9) << c.name;
    }
}

TEST_F(SpatialHashGridTest, AMoveWithinItsCellsReachesItsEntryInEachOfThem) {
    const Bounds before{Vec3(1, 0, 1), Vec3(6, 1, 6)};  // cells 0 .. 1 on both axes
    const Bounds after{Vec3(2, 0, 2), Vec3(7, 1, 7)};
    // Item 1 shares the far cell and goes in before item 2, item 3 shares the near cell and goes
    // in after it. Item 2 is therefore first in one list and second in the other when it moves.
    grid.insert(1, {Vec3(5, 0, 5), Vec3(6, 1, 6)});
    grid.insert(2, before);
    grid.insert(3, {Vec3(1, 0, 1), Vec3(2, 1, 2)});
    grid.move(2, before, after);
    // 6.5 lies past the old end at 6 but within the new one at 7.
    EXPECT_EQ(itemsAt(Vec3(6.5f, 0.5f, 6.5f)), Items{2}) << "the far cell has the new bounds";
    EXPECT_EQ(itemsAt(Vec3(6.5f, 0.5f, 2.5f)), Items{2});
    EXPECT_TRUE(itemsAt(Vec3(1.5f, 0.5f, 4.0f)).empty()) << "nor the old ones in the near cell";
    EXPECT_EQ(visitsAt(Vec3(5.5f, 0.5f, 5.5f)), (Items{2, 1})) << "its place in each list is kept";
    grid.remove(2, after);
    EXPECT_EQ(itemsOverlapping({Vec3(0), Vec3(8)}), (Items{1, 3}));
}

// Items put in, moved across cells and taken out at random are found exactly where a look at
// every item would find them.
TEST_F(SpatialHashGridTest, AgreesWithALookAtEveryItemAfterManyChanges) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> along(-20.0f, 20.0f);
    std::uniform_real_distribution<float> size(0.1f, 6.0f);
    auto someBounds = [&] {
        const Vec3 low(along(random), 0.0f, along(random));
        return Bounds{low, low + Vec3(size(random), 1.0f, size(random))};
    };
    std::map<std::int32_t, Bounds> listed;
    for (int change = 0; change < 3000; ++change) {
        const auto item = static_cast<std::int32_t>(random() % 40);
        const auto it = listed.find(item);
        if (it == listed.end()) {
            listed[item] = someBounds();
            grid.insert(item, listed[item]);
        } else if (random() % 3 == 0) {
            grid.remove(item, it->second);
            listed.erase(it);
        } else {
            const Bounds to = random() % 2 ? someBounds()
                                           : Bounds{it->second.min + 0.01f, it->second.max + 0.01f};
            // The map is updated after the call, because move still needs the old bounds.
            grid.move(item, it->second, to);
            it->second = to;
        }
        const Bounds query = someBounds();
        Items expected;
        // The map runs through its ids in ascending order, which matches the sorted result.
        for (const auto& [i, bounds] : listed) {
            if (bounds.overlaps(query)) expected.push_back(i);
        }
        ASSERT_EQ(itemsOverlapping(query), expected) << "after change " << change;
    }
}

TEST_F(SpatialHashGridTest, KeepsEveryItemWhileTheTableGrows) {
    // Gives each index a cell of its own: two neighbours can share a z cell, since 2 is half a
    // cell, but then differ in x. The growing table thus holds 5000 occupied cells, many at
    // negative coordinates.
    auto placeOf = [](int i) {
        return Vec3(float(i % 50) * 4.0f - 100.0f, float(i / 2500) * -4.0f, float(i) * 2.0f);
    };
    // Items and queries are single points here, so bounds that meet exactly have to count as
    // overlapping.
    for (int i = 0; i < 5000; ++i) grid.insert(i, {placeOf(i), placeOf(i)});
    for (int i = 0; i < 5000; i += 97) EXPECT_EQ(itemsAt(placeOf(i)), Items{i}) << i;
}

TEST_F(SpatialHashGridTest, FarAwayBoundsStayCountable) {
    // About 5e29 cells on each axis, past the range of a 64-bit integer. The count must come out
    // huge, not wrapped round to something small or negative.
    EXPECT_GT(grid.cellsTouched({Vec3(-1e30f), Vec3(1e30f)}), 1e15);
    grid.insert(4, {Vec3(1e30f), Vec3(1e30f)});
    EXPECT_EQ(itemsAt(Vec3(1e30f)), Items{4});
}

}  // namespace

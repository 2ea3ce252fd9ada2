#include <gtest/gtest.h>

#include <algorithm>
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
        std::sort(found.begin(), found.end());
        return found;
    }
    std::vector<std::int32_t> itemsAt(const Vec3& point) const {
        return itemsOverlapping({point, point});
    }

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
    EXPECT_EQ(itemsOverlapping({Vec3(3.95f), Vec3(8.0f)}), (Items{1, 2}));
}

TEST_F(SpatialHashGridTest, RemovingLeavesTheCellsNeighbours) {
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

TEST_F(SpatialHashGridTest, KeepsEveryItemWhileTheTableGrows) {
    auto placeOf = [](int i) {
        return Vec3(float(i % 50) * 4.0f - 100.0f, float(i / 2500) * -4.0f, float(i) * 2.0f);
    };
    for (int i = 0; i < 5000; ++i) grid.insert(i, {placeOf(i), placeOf(i)});
    for (int i = 0; i < 5000; i += 97) EXPECT_EQ(itemsAt(placeOf(i)), Items{i}) << i;
}

TEST_F(SpatialHashGridTest, FarAwayBoundsStayCountable) {
    EXPECT_GT(grid.cellsTouched({Vec3(-1e30f), Vec3(1e30f)}), 1e15);
    grid.insert(4, {Vec3(1e30f), Vec3(1e30f)});
    EXPECT_EQ(itemsAt(Vec3(1e30f)), Items{4});
}

}  // namespace

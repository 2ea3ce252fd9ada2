/*
 * Checks that the idle list is a first-in, first-out queue whose size, front and iteration cover
 * just the copies not yet taken, even while taken ones still await removal. Objects are named by a
 * running number, so a name tells the order of pushing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/services/IdleList.h"

namespace {

using engine::GameObject;
using game::IdleList;

class IdleListTest : public ::testing::Test {
protected:
    void push(int n) {
        for (int i = 0; i < n; ++i) {
            // The counter is not reset between calls, so names stay unique across refills.
            GameObject& copy = engine.world().createObject(std::to_string(next_++));
            list.push(engine::Ref(&copy));
        }
    }
    std::string take() { return list.takeFront()->name(); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& copy : list) out.push_back(copy->name());
        return out;
    }

    engine::Engine engine{1};
    IdleList list;
    int next_ = 0;
};

TEST_F(IdleListTest, HandsOutFirstInFirstOutAcrossTheDropOfTakenCopies) {
    push(4);
    EXPECT_EQ(take(), "0");
    EXPECT_EQ(take(), "1");
    // Two of four taken is not yet past half, so iteration itself has to skip them.
    EXPECT_EQ(names(), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(take(), "2");  // past half: the taken part is dropped here
    push(2);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list.front()->name(), "3");
    EXPECT_EQ(names(), (std::vector<std::string>{"3", "4", "5"}));
    EXPECT_EQ(take(), "3");
    EXPECT_EQ(take(), "4");
    EXPECT_EQ(take(), "5");
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
}

TEST_F(IdleListTest, EmptiedAndRefilledItKeepsItsOrder) {
    for (int round = 0; round < 3; ++round) {
        push(3);
        // Numbering continues across rounds: the third round expects 6, 7 and 8.
        const int first = round * 3;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(take(), std::to_string(first + i)) << round;
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(list.size(), 0u);
    }
}

}  // namespace

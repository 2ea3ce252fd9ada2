#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace {

using engine::GameObject;

std::vector<std::string> heard;

// Notes which listener heard of which object's move.
class Recorder final : public engine::MoveListener {
public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}
    void objectMoved(GameObject& object) override { heard.push_back(name_ + ":" + object.name()); }

private:
    std::string name_;
};

class MoveListenerTest : public ::testing::Test {
protected:
    void SetUp() override { heard.clear(); }
    engine::World& world() { return engine.world(); }
    // Moved, then read, so that its next move is heard again.
    static void moveAndRead(GameObject& object, float z) {
        object.transform().setPosition({0.0f, 0.0f, z});
        (void)object.transform().position();
    }
    engine::Engine engine{7};
};

// Every listener hears of a watched object's move, in the order they were added, until it is
// removed; a move of an object nobody watches is heard by none.
TEST_F(MoveListenerTest, EveryListenerHearsOfWatchedMovesUntilRemoved) {
    Recorder first("first"), second("second");
    world().addMoveListener(first);
    world().addMoveListener(second);
    GameObject& watched = world().createObject("Watched");
    GameObject& other = world().createObject("Other");
    (void)watched.transform().position();
    watched.watchMovement(1);

    moveAndRead(watched, 1.0f);
    moveAndRead(other, 1.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"first:Watched", "second:Watched"}));

    heard.clear();
    world().removeMoveListener(first);
    moveAndRead(watched, 2.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"second:Watched"}));

    heard.clear();
    watched.watchMovement(-1);
    moveAndRead(watched, 3.0f);
    world().removeMoveListener(second);
    EXPECT_TRUE(heard.empty());
}

}  // namespace

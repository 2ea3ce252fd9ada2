/*
 * Checks that a body bobs upwards from its rest while the run waits, and returns exactly to that
 * rest once the run starts. The fixture adds the body to the game scene, and the tests step whole
 * frames and watch its local position.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "game/core/EX_GameManager.h"
#include "game/player/IdleBob.h"
#include "support/GameFixture.h"

namespace {

using engine::Vec3;

// A kart body at rest above the road, bobbing while the run waits for the start control.
class IdleBobTest : public testing_support::GameFixture {
protected:
    const Vec3 rest{0.5f, 0.3f, -1.0f};
    engine::Ref<engine::GameObject> body;
    IdleBobTest() {
        // Must be set before loadGame(), because the callback runs during the load and is what
        // fills body.
        extraObjects = [this](engine::World& world) {
            engine::GameObject& object = world.createObject("Body");
            object.transform().setLocalPosition(rest);
            object.addComponent<game::IdleBob>().height = 0.2f;
            body = engine::Ref<engine::GameObject>(&object);
        };
        loadGame();
    }
    float highestOver(int count) {
        // The height before the first frame counts too, so a body that only sinks returns its
        // starting height.
        float highest = body->transform().localPosition().y;
        for (int i = 0; i < count; ++i) {
            frames(1);
            highest = std::max(highest, body->transform().localPosition().y);
        }
        return highest;
    }
};

// The top is 0.3 + 0.2 = 0.5. The second loop then watches for dips below the rest and for drift
// in x or z, which the highest point would not show.
TEST_F(IdleBobTest, BobsUpByItsHeightWhileTheRunWaits) {
    EXPECT_NEAR(highestOver(90), rest.y + 0.2f, 0.005f);
    for (int i = 0; i < 90; ++i) {
        frames(1);
        const Vec3 now = body->transform().localPosition();
        ASSERT_GE(now.y, rest.y - 1e-4f) << "never sinks below its rest";
        ASSERT_EQ(now.x, rest.x);
        ASSERT_EQ(now.z, rest.z);
    }
}

TEST_F(IdleBobTest, SettlesAtItsRestWhenTheRunStartsAndStaysThere) {
    frames(20);
    ASSERT_GT(body->transform().localPosition().y, rest.y) << "caught mid-bob";
    game::EX_GameManager::Instance()->StartGame();
    frames(1);
    // Compared exactly, since the body has to be put back on its rest and not merely come near it.
    EXPECT_EQ(body->transform().localPosition(), rest);
    EXPECT_EQ(highestOver(60), rest.y) << "the bob stopped for good";
}

}  // namespace

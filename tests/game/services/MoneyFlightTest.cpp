/*
 * Follows coins from a pickup's position in the world to a counter on the canvas. Launch projects
 * the pickup through the main camera, shows a coin there and lets the following frames carry it to
 * the target, where it is hidden and the counter briefly grows. With just two coins, the tests can
 * also reach the case where none is free, as well as launches that must do nothing.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/ui/UiFixture.h"
#include "game/services/MoneyFlight.h"

namespace uitest {
namespace {

// Half the canvas's reference size, so screen pixels and the coins' reference pixels differ; a
// camera at the origin looking down +z; two coins and a counter in the top-right corner.
class MoneyFlightTest : public UiFixture {
protected:
    GameObject& counter = widget("Counter", {80, 80}, {1, 1}, {0.5f, 0.5f}, {-100, -100});
    // Declared ahead of the coins because members are constructed in this order and both coins
    // take its transform as parent.
    GameObject& holder = widget("MoneyFlight", {0, 0}, {0, 0});
    GameObject& first = widget(holder.transform(), "Coin0", {60, 60}, {0, 0});
    GameObject& second = widget(holder.transform(), "Coin1", {60, 60}, {0, 0});
    game::MoneyFlight* flight = nullptr;
    engine::Camera* camera = nullptr;

    MoneyFlightTest() {
        setScreen(540, 960);
        GameObject& eye = engine.world().createObject("Camera");
        eye.setTag("MainCamera");
        camera = &eye.addComponent<engine::Camera>();
        auto& span = *holder.getComponent<engine::UiRect>();
        span.stretch = true;
        span.anchorMax = {1, 1};
        // Coins begin hidden, so an active coin in a test means that Launch has used it.
        first.setActive(false);
        second.setActive(false);
        flight = &holder.addComponent<game::MoneyFlight>();
        flight->Coins = {engine::Ref<GameObject>(&first), engine::Ref<GameObject>(&second)};
        flight->Target = engine::Ref<GameObject>(&counter);
        frame();
    }
    Vec2 screenOf(const Vec3& world) const {
        // The size must match the setScreen call in the constructor, or expected points would be
        // in a different pixel space.
        return Vec2(camera->worldToScreenPoint(world, {540, 960}));
    }
    static Vec2 centreOf(const GameObject& object) {
        return object.getComponent<engine::UiRect>()->screenPivot();
    }
    void seconds(float s) {
        // Adding 0.5 rounds to the nearest whole frame: 0.02 s is 1.2 frames and runs one, where
        // plain truncation could lose a frame to float error.
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) frame();
    }
    static void expectAt(const GameObject& coin, Vec2 point) {
        EXPECT_NEAR(centreOf(coin).x, point.x, 0.5f);
        EXPECT_NEAR(centreOf(coin).y, point.y, 0.5f);
    }
};

TEST_F(MoneyFlightTest, ACoinLeavesThePickupOnScreenLandsOnTheCounterAndPopsIt) {
    const Vec3 pickup(2.0f, -1.0f, 12.0f);
    flight->Launch(pickup);
    ASSERT_TRUE(first.activeSelf());
    // No frame has run since Launch, so the coin must be placed at once rather than on the next
    // update.
    expectAt(first, screenOf(pickup));

    // The extra 0.02 s carries the clock just past the landing, while the counter is still
    // enlarged.
    seconds(flight->FlightTime + 0.02f);
    EXPECT_FALSE(first.activeSelf()) << "landed";
    expectAt(first, centreOf(counter));
    EXPECT_GT(counter.transform().localScale().x, 1.0f) << "the counter pops";
    seconds(0.5f);
    EXPECT_FLOAT_EQ(counter.transform().localScale().x, 1.0f) << "and settles at its size";
}

TEST_F(MoneyFlightTest, WithEveryCoinInTheAirTheOldestStartsAgainFromTheNewPickup) {
    flight->Launch({0, 0, 10});
    flight->Launch({1, 0, 10});
    const Vec3 third(-2.0f, 1.0f, 10.0f);
    flight->Launch(third);
    EXPECT_TRUE(first.activeSelf());
    EXPECT_TRUE(second.activeSelf());
    // The first coin has left its old path and sits at the third pickup, so no launch is dropped
    // when both coins are busy.
    expectAt(first, screenOf(third));
    // All three launches came without a frame between them, so one flight time lands both coins,
    // including the restarted one.
    seconds(flight->FlightTime + 0.02f);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_FALSE(second.activeSelf());
}

TEST_F(MoneyFlightTest, NothingFliesFromBehindTheCameraOrWithoutACounter) {
    // The camera looks along +z from the origin, so z = -5 has no place on the screen.
    flight->Launch({0, 0, -5});
    EXPECT_FALSE(first.activeSelf());
    flight->Target = {};
    // This point is in front of the camera, which leaves the cleared target as the reason that
    // nothing flies.
    flight->Launch({0, 0, 10});
    EXPECT_FALSE(first.activeSelf());
    EXPECT_FALSE(second.activeSelf());
}

}  // namespace
}  // namespace uitest

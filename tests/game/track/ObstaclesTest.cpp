/*
 * Checks what a contact with an obstacle does to the kart, the camera, the haptics and the
 * obstacle itself. Most tests call Interact() directly; one lets the kart drive in, so that
 * contacts come from the physics. A counted contact takes one from the health and switches the
 * contact volume off for a moment, and the last one sinks the obstacle to y -5. Every contact
 * throws the kart back, counted or not.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/physics/Collider.h"
#include "engine/render/ui/Label.h"
#include "game/track/TrackFixture.h"
#include "support/CaseNames.h"
#include "support/ExpectNear.h"

namespace track_test {
namespace {

using testing_support::expectNear;

class ObstaclesTest : public TrackFixture {
protected:
    static bool volumeOn(const game::Obstacles& obstacle) {
        return obstacle.getComponent<engine::Collider>()->enabled();
    }
    static float height(const game::Obstacles& obstacle) {
        return obstacle.transform().position().y;
    }
};

TEST_F(ObstaclesTest, ContactThrowsTheKartBackWithEffectRumbleAndShake) {
    game::Obstacles& block = obstacle("Block", {0, 1, 6}, 3);
    kart().transform().setPosition({1.5f, 1, 4});
    frames(1);
    // Taken before the hit as the rest position that the camera must leave and then return to.
    const engine::Vec3 cameraAt = camera().transform().localPosition();

    block.Interact();

    EXPECT_TRUE(kart().ObstacleHit);
    EXPECT_FLOAT_EQ(kart().currentSpeed, -35.0f);
    const auto effects = hitEffects();
    ASSERT_EQ(effects.size(), 1u);
    // The effect keeps the kart's x and appears one unit ahead of it, not at the obstacle's
    // centre.
    expectNear(effects[0]->transform().position(), {1.5f, 1, 5});
    ASSERT_FALSE(haptics().events.empty());
    const engine::RecordingHaptics::Event& rumble = haptics().events.back();
    EXPECT_EQ(rumble.what, "constant");
    EXPECT_FLOAT_EQ(rumble.amplitude, 0.5f);
    EXPECT_FLOAT_EQ(rumble.frequency, 0.1f);
    EXPECT_FLOAT_EQ(rumble.duration, 0.2f);
    frames(3);
    EXPECT_NE(camera().transform().localPosition(), cameraAt) << "the camera shakes";
    // The shake has to be over about half a second after the contact, while the effect is still
    // playing.
    seconds(0.5f);
    expectNear(camera().transform().localPosition(), cameraAt);
    EXPECT_EQ(hitEffects().size(), 1u) << "the effect plays for two seconds";
    seconds(2.0f);
    EXPECT_TRUE(hitEffects().empty());
}

TEST_F(ObstaclesTest, DrivingIntoAnObstacleOfHealthThreeBouncesThreeTimesThenDrivesOver) {
    game::Obstacles& block = obstacle("Block", {0, 1, 12}, 3);
    play();
    kart().currentSpeed = kart().CarSpeed;
    int lowestSpeedFrames = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        // One frame at a time, because the speed is negative only briefly after a bounce and a
        // longer step could miss it.
        frames(1);
        if (kart().currentSpeed < 0) ++lowestSpeedFrames;
    }

    int contacts = 0;
    // Other contacts may be traced on the way, so only those with an obstacle are counted; the
    // comparison adds 1 or 0.
    for (const auto& event : trace.named("contact")) contacts += event.text == "Obstacle";
    EXPECT_EQ(contacts, 3);
    EXPECT_GT(lowestSpeedFrames, 0) << "the kart was thrown backwards";
    EXPECT_FLOAT_EQ(height(block), -5.0f);
    EXPECT_FALSE(volumeOn(block));
    // The obstacle stood at z 12, so a kart beyond 30 has driven over the place where it sank.
    EXPECT_GT(kart().transform().position().z, 30.0f) << "the sunk obstacle no longer stops it";
    const auto sunk = trace.named("obstacle");
    ASSERT_EQ(sunk.size(), 1u);
    EXPECT_EQ(sunk[0].text, "sunk");
}

struct CountCase {
    int health;
    bool destroyOnHit;
    int contacts;
    bool sinks;
    const char* label;  // "" when hidden
};

void PrintTo(const CountCase& c, std::ostream* out) {
    *out << "health " << c.health << (c.destroyOnHit ? ", counted, " : ", uncounted, ")
         << c.contacts << " contacts";
}

class ObstacleCountTest : public ObstaclesTest, public ::testing::WithParamInterface<CountCase> {};

// Health 3 sinks on the third contact and shows 1 after the second. A health of 0 or -2 does not
// sink even after six contacts and shows no number, and neither does an obstacle that does not
// count its hits.
TEST_P(ObstacleCountTest, SinksOnlyOnItsHealthThContact) {
    const CountCase& c = GetParam();
    game::Obstacles& block = obstacle("Block", {0, 1, 8}, c.health, c.destroyOnHit);
    frames(1);
    for (int i = 0; i < c.contacts; ++i) {
        block.Interact();
        // Read straight after the contact, before any frame has run: only a counted contact
        // switches the volume off.
        EXPECT_EQ(volumeOn(block), !c.destroyOnHit) << "contact " << i;
        // A quarter of a second is enough for the volume to come back before the next contact and
        // for the last one to finish the sinking.
        seconds(0.25f);
    }

    EXPECT_FLOAT_EQ(kart().currentSpeed, -35.0f) << "every contact knocks the kart back";
    EXPECT_FLOAT_EQ(height(block), c.sinks ? -5.0f : 1.0f);
    EXPECT_EQ(volumeOn(block), !c.sinks);
    EXPECT_EQ(trace.named("obstacle").size(), c.sinks ? 1u : 0u);
    const engine::Label& label = *block.HealthText;
    EXPECT_EQ(label.gameObject().activeSelf(), *c.label != '\0');
    if (*c.label) {
        EXPECT_EQ(label.text, c.label);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Health, ObstacleCountTest,
    ::testing::Values(CountCase{3, true, 3, true, ""}, CountCase{3, true, 2, false, "1"},
                      CountCase{1, true, 1, true, ""}, CountCase{3, false, 5, false, ""},
                      CountCase{0, true, 6, false, ""}, CountCase{-2, true, 6, false, ""}),
    testing_support::NameAsPrinted());

TEST_F(ObstaclesTest, FreshObstacleShowsItsHealth) {
    game::Obstacles& block = obstacle("Block", {0, 1, 8}, 4);
    frames(1);
    EXPECT_TRUE(block.HealthText->gameObject().activeSelf());
    EXPECT_EQ(block.HealthText->text, "4");
}

TEST_F(ObstaclesTest, VolumeComesBackATenthOfASecondAfterACountedContact) {
    game::Obstacles& block = obstacle("Block", {0, 1, 8}, 3);
    frames(1);
    block.Interact();
    // A tenth of a second is six frames. The checks fall after five and seven, so rounding at the
    // sixth cannot decide the result.
    frames(5);  // 0.083 s
    EXPECT_FALSE(volumeOn(block));
    frames(2);  // 0.117 s
    EXPECT_TRUE(volumeOn(block));
}

TEST_F(ObstaclesTest, WithoutAKartAContactIsLoggedAndStillCounted) {
    game().player = nullptr;
    game::Obstacles& block = obstacle("Block", {0, 1, 8}, 1);
    frames(1);
    // Drops the lines from start-up, so the first line found below comes from the contact or
    // later.
    log.lines.clear();
    block.Interact();
    seconds(0.5f);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.front().text.find("no player kart"), std::string::npos);
    // The missing kart does not cut the contact short: the health of 1 is used up and the obstacle
    // still sinks.
    EXPECT_FLOAT_EQ(height(block), -5.0f);
}

}  // namespace
}  // namespace track_test

/*
 * Drives the kart into trigger volumes placed on its path and checks what the contact sets off.
 * One test looks at the general reaction, the call to Interact and the trace entry; the other
 * follows the end of the road from the stop to the delayed win.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "game/core/IInteractable.h"
#include "game/player/EX_CameraManager.h"
#include "game/player/KartFixture.h"

namespace {

// Counts how often the kart drove into it.
class Pad final : public engine::Behaviour, public game::IInteractable {
public:
    void Interact() override { ++interactions; }
    int interactions = 0;
};

class PlayerContactTest : public testing_support::KartFixture {
protected:
    void SetUp() override {
        build();
        play();
        // Switched on beforehand so that finding it off after the end of the road proves
        // something.
        kart().RotateWheels = true;
        kart().currentSpeed = kart().CarSpeed;
    }
    // A volume across the road a few metres ahead of the kart.
    engine::BoxCollider& placeVolumeAhead(const char* name, const char* tag) {
        return placeVolume(name, tag, 5);
    }
};

TEST_F(PlayerContactTest, EveryContactInteractsAndIsTraced) {
    engine::BoxCollider& volume = placeVolumeAhead("Pad", "Boost");
    Pad& pad = volume.gameObject().addComponent<Pad>();
    seconds(1);
    EXPECT_EQ(pad.interactions, 1);
    // A full second of driving leaves one entry, so passing through the volume does not repeat the
    // contact.
    const auto contacts = trace.named("contact");
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].text, "Boost");
    EXPECT_FALSE(game().GameFinished);
}

TEST_F(PlayerContactTest, TheEndOfTheRoadStopsTheKartAndWinsTwoSecondsLater) {
    engine::BoxCollider& end = placeVolumeAhead("RoadEnd", "End");
    while (!game().GameFinished && engine.time().frameCount() < 120) frames(1);
    ASSERT_TRUE(game().GameFinished);
    EXPECT_FALSE(end.enabled());
    EXPECT_TRUE(body().isKinematic);
    EXPECT_TRUE(game().GameFinished);
    EXPECT_FALSE(kart().RotateWheels);
    EXPECT_FALSE(kart().canShoot);

    // The stop is immediate, while the state changes later: after 1.0 s the camera is already in
    // Win but the game still in Play, and after 2.1 s in all the game has followed.
    const float stoppedAt = kart().transform().position().z;
    seconds(1.0f);
    EXPECT_EQ(kart().transform().position().z, stoppedAt);
    EXPECT_EQ(game::EX_CameraManager::Instance()->currentCameraState,
              game::EX_CameraManager::CameraState::Win);
    EXPECT_EQ(game().state, game::EX_GameManager::STATE::Play);
    seconds(1.1f);
    EXPECT_EQ(game().state, game::EX_GameManager::STATE::Win);
}

}  // namespace

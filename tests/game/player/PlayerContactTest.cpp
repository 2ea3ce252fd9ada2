#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/combat/IInteractable.h"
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
        kart().RotateWheels = true;
    }
    engine::BoxCollider& placeVolume(const char* name, const char* tag) {
        engine::GameObject& object = engine.world().createObject(name);
        object.setTag(tag);
        return object.addComponent<engine::BoxCollider>();
    }
};

TEST_F(PlayerContactTest, EveryContactInteractsAndIsTraced) {
    engine::BoxCollider& volume = placeVolume("Pad", "Untagged");
    Pad& pad = volume.gameObject().addComponent<Pad>();
    kart().OnTriggerEnter(volume);
    EXPECT_EQ(pad.interactions, 1);
    const auto contacts = trace.named("contact");
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].text, "Untagged");
    EXPECT_FALSE(game().GameFinished);
}

TEST_F(PlayerContactTest, TheEndOfTheRoadStopsTheKartAndWinsTwoSecondsLater) {
    engine::BoxCollider& end = placeVolume("RoadEnd", "End");
    kart().OnTriggerEnter(end);
    EXPECT_FALSE(end.enabled());
    EXPECT_TRUE(body().isKinematic);
    EXPECT_TRUE(game().GameFinished);
    EXPECT_FALSE(kart().RotateWheels);
    EXPECT_FALSE(kart().canShoot);

    seconds(1.0f);
    EXPECT_EQ(game::EX_CameraManager::Instance()->state, game::EX_CameraManager::CameraState::Win);
    EXPECT_EQ(game().state, game::EX_GameManager::STATE::Play);
    seconds(1.1f);
    EXPECT_EQ(game().state, game::EX_GameManager::STATE::Win);
}

}  // namespace

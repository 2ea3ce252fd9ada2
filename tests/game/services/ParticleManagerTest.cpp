#include <gtest/gtest.h>
#include "support/ExpectNear.h"

#include <vector>

#include "engine/render/ParticleSystem.h"
#include "game/services/ParticleManager.h"
#include "game/services/PoolFixture.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vec3;

using testing_support::expectNear;

// An impact effect with a burst on its root and a sub-effect on a child part.
class ParticleManagerTest : public testing_support::PoolFixture {
protected:
    ParticleManagerTest() : hit(makeTemplate("HitParticle")) {
        ParticleSystem& burst = hit.addComponent<ParticleSystem>();
        burst.burst = 6;
        burst.playOnAwake = false;
        ParticleSystem& sparks =
            world().createAsset("Sparks", &hit.transform()).addComponent<ParticleSystem>();
        sparks.burst = 3;
        sparks.playOnAwake = false;
        list(hit, 1);
        loadScene();
    }

    game::ParticleManager& spawner() { return *game::ParticleManager::Instance(); }
    std::vector<GameObject*> activeTopLevelEffects() {
        std::vector<GameObject*> out;
        for (GameObject* root : world().roots()) {
            if (root->name() == "HitParticle" && root->activeInHierarchy()) out.push_back(root);
        }
        return out;
    }
    static bool playsWithSubEffect(const GameObject& copy) {
        const ParticleSystem* root = copy.getComponent<ParticleSystem>();
        const engine::Transform* child = copy.transform().find("Sparks");
        const ParticleSystem* sub =
            child ? child->gameObject().getComponent<ParticleSystem>() : nullptr;
        return root && sub && root->isPlaying() && root->particleCount() == 6 && sub->isPlaying() &&
               sub->particleCount() == 3;
    }

    GameObject& hit;
};

TEST_F(ParticleManagerTest, TwoImpactsInOneFramePlayTwoCopiesAndParkThemTwoSecondsLater) {
    spawner().InsParticle(engine::Ref(&hit), {1, 2, 3}, 2.0f);
    spawner().InsParticle(engine::Ref(&hit), {-4, 0, 7}, 2.0f);

    const auto playing = activeTopLevelEffects();
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_NE(playing[0], playing[1]);
    expectNear(playing[0]->transform().position(), {1, 2, 3});
    expectNear(playing[1]->transform().position(), {-4, 0, 7});
    for (GameObject* copy : playing) EXPECT_TRUE(playsWithSubEffect(*copy));

    seconds(1.9f);
    EXPECT_EQ(activeTopLevelEffects().size(), 2u);
    seconds(0.2f);
    EXPECT_TRUE(activeTopLevelEffects().empty());
    EXPECT_EQ(idle(hit), playing);
    for (GameObject* copy : playing) {
        EXPECT_FALSE(copy->activeSelf());
        expectNear(copy->transform().position(), {0, 0, 0});
    }
}

TEST_F(ParticleManagerTest, PausedGameKeepsEffectsOutOfThePool) {
    engine.time().setTimeScale(0.0f);
    spawner().InsParticle(engine::Ref(&hit), {0, 1, 0}, 2.0f);
    seconds(3.0f);
    ASSERT_EQ(activeTopLevelEffects().size(), 1u);
    EXPECT_TRUE(playsWithSubEffect(*activeTopLevelEffects()[0]));

    engine.time().setTimeScale(1.0f);
    seconds(2.1f);
    EXPECT_TRUE(activeTopLevelEffects().empty());
}

TEST_F(ParticleManagerTest, LifetimeOfZeroParksTheEffectAtOnce) {
    GameObject* parked = idle(hit).front();
    spawner().InsParticle(engine::Ref(&hit), {0, 1, 0}, 0.0f);

    EXPECT_TRUE(activeTopLevelEffects().empty());
    EXPECT_EQ(idle(hit), std::vector<GameObject*>{parked});
    EXPECT_FALSE(parked->getComponent<ParticleSystem>()->isPlaying());
}

TEST_F(ParticleManagerTest, ParentedFormPlaysAtAPositionRelativeToTheParent) {
    GameObject& kart = world().createObject("Kart");
    kart.transform().setPosition({5, 1, 0});

    spawner().InsParticle(engine::Ref(&hit), kart.transform(), {0, 1, 2}, 2.0f);

    ASSERT_EQ(kart.transform().childCount(), 1u);
    GameObject& copy = kart.transform().child(0)->gameObject();
    EXPECT_EQ(copy.name(), "HitParticle");
    expectNear(copy.transform().localPosition(), {0, 1, 2});
    expectNear(copy.transform().position(), {5, 2, 2});
    EXPECT_TRUE(playsWithSubEffect(copy));
}

TEST_F(ParticleManagerTest, MissingTemplateIsReportedAndPlaysNothing) {
    spawner().InsParticle(engine::Ref<GameObject>(), {0, 1, 0}, 2.0f);

    EXPECT_TRUE(errorLogged());
    EXPECT_TRUE(activeTopLevelEffects().empty());
    EXPECT_EQ(idle(hit).size(), 1u);
}

}  // namespace

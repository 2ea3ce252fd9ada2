/*
 * Checks that impact effects and hit numbers are drawn from the object pool, appear where asked
 * and go back when their time is up. Each fixture builds and lists its templates and loads the
 * scene in its constructor, so a test starts with the copies parked. InsParticle or ShowNumber
 * then takes one out; the tests find it among the world's active roots or under the given parent,
 * step time forward and look for it in the idle list.
 */
#include <gtest/gtest.h>
#include "support/ExpectNear.h"

#include <cmath>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/render/ui/Label.h"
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
    // The bursts differ, 6 on the root and 3 on the child, so a check can tell which system
    // produced the particles. With playOnAwake off, activating a copy isn't enough to play it; the
    // manager has to start both systems.
    ParticleManagerTest() : hit(makeTemplate("HitParticle")) {
        ParticleSystem& burst = hit.addComponent<ParticleSystem>();
        burst.burst = 6;
        burst.playOnAwake = false;
        ParticleSystem& sparks =
            world().createAsset("Sparks", &hit.transform()).addComponent<ParticleSystem>();
        sparks.burst = 3;
        sparks.playOnAwake = false;
        // A single copy, so the second of two effects in one frame can't come from the parked
        // stock.
        list(hit, 1);
        loadScene();
    }

    game::ParticleManager& spawner() { return *game::ParticleManager::Instance(); }
    // Parked copies don't count here: they are inactive and sit under the pool's root object, not
    // at the top level.
    std::vector<GameObject*> activeTopLevelEffects() {
        std::vector<GameObject*> out;
        for (GameObject* root : world().roots()) {
            if (root->name() == "HitParticle" && root->activeInHierarchy()) out.push_back(root);
        }
        return out;
    }
    // The counts must match exactly, so a copy whose burst has partly died, or was added to an
    // earlier one, fails as well as one that never started.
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
    // Both copies are in the list now, the one made on demand included, in the order in which they
    // were started.
    EXPECT_EQ(idle(hit), playing);
    for (GameObject* copy : playing) {
        EXPECT_FALSE(copy->activeSelf());
        expectNear(copy->transform().position(), {0, 0, 0});
    }
}

TEST_F(ParticleManagerTest, PausedGameKeepsEffectsOutOfThePool) {
    engine.time().setTimeScale(0.0f);
    spawner().InsParticle(engine::Ref(&hit), {0, 1, 0}, 2.0f);
    // 3 s of frames is longer than the lifetime, yet game time stands still, so neither the return
    // nor the particles may advance: the copy still has its full 6 and 3.
    seconds(3.0f);
    ASSERT_EQ(activeTopLevelEffects().size(), 1u);
    EXPECT_TRUE(playsWithSubEffect(*activeTopLevelEffects()[0]));

    engine.time().setTimeScale(1.0f);
    // None of the 2 s lifetime was used up during the pause, so all of it has to run from here.
    seconds(2.1f);
    EXPECT_TRUE(activeTopLevelEffects().empty());
}

TEST_F(ParticleManagerTest, LifetimeOfZeroParksTheEffectAtOnce) {
    GameObject* parked = idle(hit).front();
    spawner().InsParticle(engine::Ref(&hit), {0, 1, 0}, 0.0f);

    EXPECT_TRUE(activeTopLevelEffects().empty());
    EXPECT_EQ(idle(hit), std::vector<GameObject*>{parked});
    // An effect parked at once must also be stopped, not merely hidden, or its copy would go into
    // the pool still playing.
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
    // The kart is neither turned nor scaled, so the offset simply adds up: (5,1,0) + (0,1,2) =
    // (5,2,2).
    expectNear(copy.transform().position(), {5, 2, 2});
    EXPECT_TRUE(playsWithSubEffect(copy));
}

// A burst under a scaled interface widget must take the widget's scale, as authored under it,
// rather than keep the size it had in the world.
TEST_F(ParticleManagerTest, ParentedFormTakesTheTemplatesLocalScaleUnderAScaledParent) {
    // One parent enlarges and one shrinks. A copy that kept its world size would end up with its
    // local scale divided by 3.2 or 0.5 and fail the first comparison.
    for (const float parentScale : {3.2f, 0.5f}) {
        SCOPED_TRACE(parentScale);
        GameObject& bar = world().createObject("Bar");
        bar.transform().setLocalScale(engine::Vec3(parentScale));

        spawner().InsParticle(engine::Ref(&hit), bar.transform(), {0, 10, 0}, 2.0f);

        ASSERT_EQ(bar.transform().childCount(), 1u);
        engine::Transform& copy = *bar.transform().child(0);
        expectNear(copy.localScale(), hit.transform().localScale());
        expectNear(copy.lossyScale(), hit.transform().localScale() * parentScale);
        // No frame runs inside the loop, so the timed return is still pending; handing the copy
        // back by hand makes it available to the second pass.
        pool().ReturnPooledObject(copy.gameObject());
    }
}

TEST_F(ParticleManagerTest, MissingTemplateIsReportedAndPlaysNothing) {
    spawner().InsParticle(engine::Ref<GameObject>(), {0, 1, 0}, 2.0f);

    EXPECT_TRUE(errorLogged());
    EXPECT_TRUE(activeTopLevelEffects().empty());
    EXPECT_EQ(idle(hit).size(), 1u);
}

// A pool with two copies of a hit number: a world label a tenth of a unit in scale.
class DamageNumberTest : public testing_support::PoolFixture {
protected:
    // The label's template has a scale of 0.1, which is the size a number must reach once its pop
    // is over. The bare template exists for the failure case.
    DamageNumberTest() : text(makeTemplate("DamageText")), bare(makeTemplate("BareText")) {
        text.transform().setLocalScale(Vec3(0.1f));
        text.addComponent<engine::Label>();
        list(text, 2);
        list(bare, 1);
        loadScene();
        // ShowNumber takes its template from this field and not as an argument, so a test can swap
        // in the bare one.
        game::ParticleManager::Instance()->DamageText = engine::Ref(&text);
    }
    std::vector<GameObject*> shown() {
        std::vector<GameObject*> out;
        for (GameObject* root : world().roots()) {
            if (root->name() == "DamageText" && root->activeInHierarchy()) out.push_back(root);
        }
        return out;
    }

    GameObject& text;
    GameObject& bare;  // listed in the pool, but with no label
};

TEST_F(DamageNumberTest, AHitNumberPopsUpRisesFadesAndGoesBackWithinASecond) {
    const engine::Color red(1, 0.2f, 0.1f, 1);
    game::ParticleManager::Instance()->ShowNumber(12, {1, 2, 3}, red);

    ASSERT_EQ(shown().size(), 1u);
    GameObject& number = *shown()[0];
    // The reference stays usable through the time steps below because the number is parked at the
    // end, not destroyed.
    const auto& label = *number.getComponent<engine::Label>();
    EXPECT_EQ(label.text, "12");
    EXPECT_EQ(label.color, red);
    EXPECT_NEAR(number.transform().position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(number.transform().position().z, 3.0f, 1e-4f);
    // No frame has run since ShowNumber, so this is the starting size.
    EXPECT_LT(number.transform().localScale().x, 0.1f) << "it starts small and pops";

    // After 18 frames the number has climbed more than 0.5 from its start at 2, is at full size
    // and has not begun to fade. The 42 frames further down complete the second.
    seconds(0.3f);
    EXPECT_GT(number.transform().position().y, 2.5f) << "it rises";
    EXPECT_NEAR(number.transform().localScale().x, 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(label.color.w, 1.0f);

    seconds(0.7f);
    EXPECT_TRUE(shown().empty()) << "faded and parked before a second is out";
    EXPECT_EQ(idle(text).size(), 2u);
}

TEST_F(DamageNumberTest, QuickHitsShowTheirNumbersSideBySideAndABadTemplateIsReported) {
    game::ParticleManager& spawner = *game::ParticleManager::Instance();
    spawner.ShowNumber(3, {0, 1, 0}, engine::Color(1));
    spawner.ShowNumber(4, {0, 1, 0}, engine::Color(1));
    const auto both = shown();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_GT(std::abs(both[0]->transform().position().x - both[1]->transform().position().x),
              0.5f);
    // Lets both numbers run out before the log is examined.
    seconds(1.0f);

    // Cleared so that the count of one below covers the bad template's message alone.
    log.lines.clear();
    spawner.DamageText = engine::Ref(&bare);
    spawner.ShowNumber(5, {0, 1, 0}, engine::Color(1));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].text.find("no Label"), std::string::npos);
    // The bare template has one copy, so a size of 1 means that it did not stay out after the
    // failure.
    EXPECT_EQ(idle(bare).size(), 1u) << "the copy went straight back";
}

}  // namespace

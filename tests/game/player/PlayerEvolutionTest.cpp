/*
 * Sets the kart's experience and checks which model is shown and which effects accompany the
 * change. Experience is turned into a level, the level into a model index, and SetKart applies it.
 * A change of model brings particles, a sound, a floating text and a trace entry, whereas a gain
 * within the same level brings none of them. The fixture builds the kart without starting play, so
 * a test that needs a moving kart starts it itself.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ui/Label.h"
#include "game/player/KartFixture.h"
#include "support/SoundPlays.h"

namespace {

class PlayerEvolutionTest : public testing_support::KartFixture {
protected:
    void SetUp() override {
        build();
        game().KartEvolve.addListener([this] { ++evolveEvents; });
    }
    // Returns the index of the active model, or -1 if none is active. A second active model fails
    // the test here, so each use also checks that the models exclude one another.
    int shownModel() {
        int shown = -1;
        for (int m = 0; m < kModels; ++m) {
            if (!kart().KartList[static_cast<std::size_t>(m)].KartParent->activeSelf()) continue;
            EXPECT_EQ(shown, -1) << "two models shown";
            shown = m;
        }
        return shown;
    }
    // Sets the total experience rather than adding to it, then has the kart apply it: gainXp(5)
    // followed by gainXp(35) leaves 35, not 40.
    void gainXp(float xp) {
        kart().CurrentKartXP = xp;
        kart().SetKart(false);
    }
    std::size_t floatingTexts() { return textSurface().transform().childCount(); }

    int evolveEvents = 0;
};

TEST_F(PlayerEvolutionTest, XpGivesTheLevelAndTheFillWithinIt) {
    struct Case {
        float xp;
        int level;
        float fill;
    };
    // The levels begin at 10, 30 and 60, so each requirement counts from the one before. At 25 the
    // kart is 15 into a step of 20, a fill of 0.75; at 59 it is 29 into a step of 30. From 60 on
    // there is no next step, and the fill stays at 1.
    for (const Case c : {Case{0, 0, 0}, Case{9.5f, 0, 0.95f}, Case{10, 1, 0}, Case{25, 1, 0.75f},
                         Case{59, 2, 29.0f / 30.0f}, Case{60, 3, 1}, Case{500, 3, 1}}) {
        kart().CurrentKartXP = c.xp;
        EXPECT_EQ(kart().FindKartLevel(), c.level) << "xp " << c.xp;
        EXPECT_FLOAT_EQ(kart().FindFillAmount(), c.fill) << "xp " << c.xp;
    }
}

TEST_F(PlayerEvolutionTest, LevelsPastTheLastModelKeepShowingTheLastModel) {
    // Twenty requirements of 1 each make 18 experience equal level 18, more levels than there are
    // models. The level itself is not capped, but the model index is.
    kart().XPReqList.assign(20, 1.0f);
    kart().CurrentKartXP = 18;
    EXPECT_EQ(kart().FindKartLevel(), 18);
    EXPECT_EQ(kart().LastKartIndex(), kModels - 1);
    EXPECT_EQ(kart().CurrentKartIndex(), kModels - 1);
}

TEST_F(PlayerEvolutionTest, AGainAcrossTwoThresholdsEvolvesOnceToTheLaterModel) {
    gainXp(5);
    ASSERT_EQ(shownModel(), 0);
    // Going from 5 to 35 passes both 10 and 30, so model 1 is skipped and the single trace entry
    // names model 2.
    gainXp(35);
    EXPECT_EQ(shownModel(), 2);
    EXPECT_TRUE(kart().EvolveParticle->getComponent<engine::ParticleSystem>()->isPlaying());
    const auto evolutions = trace.named("evolve");
    ASSERT_EQ(evolutions.size(), 1u);
    EXPECT_EQ(evolutions[0].number, 2.0);
    ASSERT_EQ(floatingTexts(), 1u);
    const auto* label =
        textSurface().transform().child(0)->gameObject().getComponent<engine::Label>();
    EXPECT_EQ(label->text, "EVOLVED!");
    EXPECT_EQ(label->color, engine::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f));
}

// An evolution off a ramp pops the kart and leaves its jump alone: no drop to the road mid-air.
TEST_F(PlayerEvolutionTest, EvolvingMidJumpKeepsTheJumpGoing) {
    play();
    kart().Jump("");
    seconds(0.1f);
    const float rising = kart().transform().position().y;
    // These bounds make sure the kart is well off the road but still below the top, so the
    // evolution really falls within the climb.
    ASSERT_GT(rising, 1.5f);
    ASSERT_LT(rising, 3.5f);
    gainXp(12);
    ASSERT_EQ(shownModel(), 1);
    EXPECT_FLOAT_EQ(kart().transform().position().y, rising);
    float highest = rising;
    for (int frame = 0; frame < 12; ++frame) {
        frames(1);
        highest = std::max(highest, kart().transform().position().y);
    }
    EXPECT_NEAR(highest, 4.0f, 1e-3f) << "the climb goes on to its top";
    seconds(1.0f);
    EXPECT_FLOAT_EQ(kart().transform().position().y, 1.0f) << "and lands";
}

TEST_F(PlayerEvolutionTest, NoEffectsWithoutAModelChange) {
    gainXp(12);
    const std::size_t texts = floatingTexts();
    // The first gain started the burst, so it is stopped here; if it plays afterwards, the second
    // gain must have started it.
    kart().EvolveParticle->getComponent<engine::ParticleSystem>()->stop();
    gainXp(15);
    EXPECT_EQ(shownModel(), 1);
    EXPECT_FALSE(kart().EvolveParticle->getComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(trace.named("evolve").size(), 1u);
    EXPECT_EQ(floatingTexts(), texts);
}

TEST_F(PlayerEvolutionTest, OnlyAChangeOfModelSoundsTheEvolution) {
    EXPECT_EQ(testing_support::soundPlays(game::Sound::Evolve), 0) << "the start-up model";
    gainXp(12);
    EXPECT_EQ(testing_support::soundPlays(game::Sound::Evolve), 1);
    gainXp(15);
    EXPECT_EQ(testing_support::soundPlays(game::Sound::Evolve), 1);
}

TEST_F(PlayerEvolutionTest, KartEvolveIsRaisedOnlyBeforeTheRunStarts) {
    struct Case {
        bool runStarted;
        float xp;
        int events;
    };
    // The experience rises from 10 to 30 between the cases, so the model changes in both. The two
    // trace entries at the end confirm this, which leaves the run having started as the reason for
    // the missing event.
    for (const Case c : {Case{false, 10, 1}, Case{true, 30, 0}}) {
        SCOPED_TRACE(testing::Message() << "run started " << c.runStarted);
        evolveEvents = 0;
        game().GameStarted = c.runStarted;
        gainXp(c.xp);
        EXPECT_EQ(evolveEvents, c.events);
        EXPECT_EQ(shownModel(), kart().FindKartLevel());
    }
    EXPECT_EQ(trace.named("evolve").size(), 2u);
}

TEST_F(PlayerEvolutionTest, FloatingTextsRiseFadeAndGoAway) {
    kart().SpawnText("+20$", engine::Color(0, 1, 0, 1));
    kart().SpawnText("+25$", engine::Color(0, 1, 0, 1));
    ASSERT_EQ(floatingTexts(), 2u);
    const engine::Transform& first = *textSurface().transform().child(0);
    const engine::Transform& second = *textSurface().transform().child(1);
    // Two texts spawned together get different offsets, so they do not cover each other; the loop
    // below bounds how far they may stray.
    EXPECT_NE(first.localPosition(), second.localPosition());
    for (const engine::Transform* t : {&first, &second}) {
        EXPECT_LE(std::abs(t->localPosition().x), 0.35f);
        EXPECT_GE(t->localPosition().y, 0.0f);
        EXPECT_LE(t->localPosition().y, 0.05f);
    }
    // Held as a reference because the text leaves the surface later, and the label must still be
    // reachable to show that it was kept rather than destroyed.
    const engine::Ref<engine::Label> label(first.gameObject().getComponent<engine::Label>());
    const float startY = first.position().y;
    seconds(1.0f);
    EXPECT_EQ(first.localScale(), engine::Vec3(0.5f));
    EXPECT_GT(first.position().y, startY + 0.1f);
    EXPECT_LT(label->color.w, 1.0f);
    // After 1.4 s in all both texts have left the surface; at 1.0 s they were still there,
    // smaller, higher and partly faded.
    seconds(0.4f);
    EXPECT_EQ(floatingTexts(), 0u);
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->gameObject().activeInHierarchy()) << "parked in the pool for the next text";

    kart().SpawnText("+20$", engine::Color(0, 1, 0, 1));
    ASSERT_EQ(floatingTexts(), 1u);
    EXPECT_EQ(textSurface().transform().child(0), &first) << "the parked text is used again";
    EXPECT_EQ(first.localScale(), engine::Vec3(1.0f)) << "at the template's size, not 0.5";
    EXPECT_EQ(label->color, engine::Color(0, 1, 0, 1));
}

// With no requirements there is no next level to measure against, so the level stays 0, the bar
// reads full, and SetKart has to keep the first model without reading from the empty list.
TEST_F(PlayerEvolutionTest, AnEmptyXpListMeansNoEvolution) {
    kart().XPReqList.clear();
    kart().CurrentKartXP = 100;
    EXPECT_EQ(kart().FindKartLevel(), 0);
    EXPECT_EQ(kart().FindFillAmount(), 1.0f);
    kart().SetKart(false);
    EXPECT_EQ(shownModel(), 0);
}

}  // namespace

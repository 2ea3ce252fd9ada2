/*
 * Loads every particle effect template by name and checks the properties its users depend on: a
 * clean load, a system on the root object, playback that waits to be started, and an end within
 * two seconds. A separate test compares start colours across the whole list. Both draw on the same
 * name list, so adding a name there puts the new effect under all of these checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Log.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;

const std::vector<std::string> kEffects{"BulletHit",
                                        "FireHit",
                                        "IceHit",
                                        "LightningHit",
                                        "HitParticle",
                                        "ObstacleHitParticle",
                                        "MoneyCollectParticle",
                                        "FinMoneyCollectParticle",
                                        "LandParticle",
                                        "KartExplosionParticle",
                                        "BarStarParticle",
                                        "OrbCollectParticle",
                                        "WaterParticle"};

class EffectTemplatesTest : public ::testing::TestWithParam<std::string> {
protected:
    // The members below are constructed before this body runs, so the recorder already exists when
    // the components are registered.
    EffectTemplatesTest() {
        engine::Log::setConsoleEnabled(false);
        engine::registerEngineComponents();
    }
    ~EffectTemplatesTest() override { engine::Log::setConsoleEnabled(true); }

    engine::Engine engine{3};
    engine::LogRecorder log;
    engine::SceneLoader loader;
};

TEST_P(EffectTemplatesTest, LoadsCleanlyWithARootSystemThatWaitsToBePlayed) {
    const engine::Ref<GameObject> effect(loader.loadTemplate(engine.world(), GetParam()));

    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->name(), GetParam());
    // The streamed text is evaluated just when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
    ASSERT_NE(effect->getComponent<ParticleSystem>(), nullptr);
    std::vector<ParticleSystem*> systems;
    // The rules apply to nested systems too, because a single looping or self-starting child would
    // break the effect as a whole.
    effect->getComponentsInChildren(systems, true);
    for (const ParticleSystem* system : systems) {
        EXPECT_FALSE(system->playOnAwake) << system->gameObject().name();
        EXPECT_FALSE(system->looping) << system->gameObject().name();
        // Parked two seconds after it is spawned: the effect must be over by then.
        EXPECT_LT(system->duration + system->lifetime, 2.0f) << system->gameObject().name();
        // With a smaller cap, part of the burst could not be shown.
        EXPECT_GE(system->maxParticles, system->burst) << system->gameObject().name();
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectTemplatesTest, ::testing::ValuesIn(kEffects));

// Runs outside the fixture because it needs all the templates at once, and so repeats the set-up
// itself.
TEST(EffectTemplateColours, EveryKindHasItsOwnColour) {
    engine::Log::setConsoleEnabled(false);
    engine::registerEngineComponents();
    engine::Engine engine{3};
    engine::SceneLoader loader;
    std::vector<engine::Color> colours;
    for (const std::string& name : kEffects) {
        const engine::Ref<GameObject> effect(loader.loadTemplate(engine.world(), name));
        ASSERT_TRUE(effect) << name;
        const engine::Color colour = effect->getComponent<ParticleSystem>()->startColor;
        // Comparing with the earlier colours alone covers each pair once, 78 comparisons for the
        // 13 effects.
        for (const engine::Color& earlier : colours) EXPECT_NE(colour, earlier) << name;
        colours.push_back(colour);
    }
    engine::Log::setConsoleEnabled(true);
}

}  // namespace

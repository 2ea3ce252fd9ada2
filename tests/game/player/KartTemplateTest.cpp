/*
 * Loads the "Kart" template through the scene loader and checks the data that the evolution steps
 * rely on. SetUp registers the component types, loads the template and looks up its
 * PlayerController, which the tests then read without running a frame. The main test walks the
 * list of models in order, comparing each one's total shape volume with that of the model before
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "game/player/PlayerController.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Space the model's shapes take up: the sum of their boxes' volumes.
float bulkOf(const GameObject& model) {
    std::vector<engine::MeshRenderer*> shapes;
    // Models after the first are inactive when they are measured, so hidden shapes have to be
    // collected too; otherwise their bulk would be zero.
    model.getComponentsInChildren(shapes, true);
    float bulk = 0.0f;
    for (const engine::MeshRenderer* shape : shapes) {
        const engine::Vec3 s = shape->transform().lossyScale();
        // A mirrored shape has a negative scale, so (-1, 2, 3) still has to add 6 rather than
        // subtract it.
        bulk += std::abs(s.x * s.y * s.z);
    }
    return bulk;
}

// An unset reference counts as outside, and the check for it comes first because the rest
// dereferences the part. The model object itself is accepted as its own part.
bool isInside(const Ref<GameObject>& part, const GameObject& model) {
    return part && (part.get() == &model || part->transform().isChildOf(model.transform()));
}

// The shipped kart: every model the evolution steps through is wired to its own parts.
class KartTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerEngineComponents();
        game::registerGameComponents();
        kartTemplate = loader.loadTemplate(engine.world(), "Kart");
        // A fatal failure here ends SetUp and skips the test body, so nothing below dereferences
        // an empty template.
        ASSERT_TRUE(kartTemplate);
        kart = kartTemplate->getComponent<game::PlayerController>();
        ASSERT_NE(kart, nullptr);
    }

    // Declared ahead of the engine and the loader, so it is constructed before them and destroyed
    // after them.
    engine::LogRecorder log;
    engine::Engine engine{5};
    engine::SceneLoader loader;
    Ref<GameObject> kartTemplate;
    game::PlayerController* kart = nullptr;
};

TEST_F(KartTemplateTest, LoadsWithoutComplaint) {
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
}

TEST_F(KartTemplateTest, FifteenModelsEachWithItsOwnPartsAndEachBiggerThanTheLast) {
    ASSERT_EQ(kart->KartList.size(), 15u);
    ASSERT_EQ(kart->XPReqList.size(), 15u);
    // Starting from zero makes the first model prove that it has some volume as well.
    float previousBulk = 0.0f;
    for (std::size_t i = 0; i < kart->KartList.size(); ++i) {
        SCOPED_TRACE("model " + std::to_string(i));
        const game::PlayerController::Karts& entry = kart->KartList[i];
        ASSERT_TRUE(entry.KartParent);
        const GameObject& model = *entry.KartParent;
        EXPECT_EQ(model.activeSelf(), i == 0) << "the kart starts showing its first model";
        for (const Ref<GameObject>* part : {&entry.DriftT, &entry.Body, &entry.Chibi})
            EXPECT_TRUE(isInside(*part, model));
        EXPECT_GE(entry.Wheels.size(), 4u);
        EXPECT_FALSE(entry.Rockets.empty());
        EXPECT_EQ(entry.OrbPosList.size(), 4u);
        for (const auto* list : {&entry.Wheels, &entry.Rockets, &entry.OrbPosList}) {
            for (const Ref<GameObject>& part : *list) EXPECT_TRUE(isInside(part, model));
        }
        const float bulk = bulkOf(model);
        EXPECT_GT(bulk, previousBulk);
        previousBulk = bulk;
    }
}

TEST_F(KartTemplateTest, EvolutionBurstIsOnTheKartAndWaitsForTheEvolution) {
    ASSERT_TRUE(kart->EvolveParticle);
    EXPECT_TRUE(kart->EvolveParticle->transform().isChildOf(kartTemplate->transform()));
    const auto* system = kart->EvolveParticle->getComponent<engine::ParticleSystem>();
    ASSERT_NE(system, nullptr);
    // The burst must not start with the kart, yet it needs a positive particle count to show
    // anything once it is played.
    EXPECT_FALSE(system->playOnAwake);
    EXPECT_GT(system->burst, 0);
}

}  // namespace

/*
 * Tests how a hit turns into kart XP and how the progress bar shows it. EnemySpawnStars sends five
 * pooled stars, parented to the camera, towards the bar, and a separate delayed step credits half
 * the hit's XP and redraws the bar. StarParticle makes the burst and the pulse at the bar. The
 * fixture builds by hand the kart models, camera, canvas, bar and pooled templates these calls
 * use, so most tests only set the XP, make one call and step time. The thresholds listed below are
 * running sums of the requirement list, and the expected kart indexes and fills follow from them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ui/Canvas.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/Label.h"
#include "engine/render/ui/UiRect.h"
#include "game/core/EX_GameManager.h"
#include "game/player/PlayerController.h"
#include "game/services/ObjectPool.h"
#include "game/services/ParticleManager.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::EX_GameManager;

// Cumulative thresholds: 20, 50.5, 95.5, 160.5, 250.5, 370.5, 530.5, 740.5, 1010.5, 1350.5,
// 1770.5, 2280.5, 2890.5, 3610.5, 4450.5.
const std::vector<float> kXPReqList{20,  30.5, 45,  65,  90,  120, 160, 210,
                                    270, 340,  420, 510, 610, 720, 840};
const Vec3 kCameraAt{0, 7, -9};

// Searches direct children only, and skips objects already marked as destroyed. Inactive children
// are still returned, so an empty result means that the objects have left this parent or been
// destroyed, not merely been hidden.
std::vector<GameObject*> childrenNamed(const engine::Transform& parent, const std::string& name) {
    std::vector<GameObject*> found;
    for (engine::Transform* child : parent.children()) {
        GameObject& object = child->gameObject();
        if (!object.isDestroyed() && object.name() == name) found.push_back(&object);
    }
    return found;
}

// The game scene with the kart XP bar, a main camera and a star template. The kart is inactive:
// only its XP and models are used here.
class RunProgressTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        // The load comes first, since the managers and the kart fetched below belong to the loaded
        // scene.
        loadGame();
        engine::World& world = engine.world();
        game = EX_GameManager::Instance();
        kart = game->player.get();
        kart->gameObject().setActive(false);
        kart->XPReqList = kXPReqList;
        // Fifteen models match the fifteen XP requirements, and the sprite list below has the same
        // length, so a kart index from 0 to 14 is valid in all three.
        for (int i = 0; i < 15; ++i) {
            GameObject& model = world.createObject("Model", &kart->transform());
            model.setActive(i == 0);  // as authored: the kart shows its first model
            game::PlayerController::Karts record;
            record.KartParent = engine::Ref(&model);
            kart->KartList.push_back(record);
        }
        kart->CurrentKartXP = 0;

        GameObject& cameraObject = world.createObject("Main Camera");
        cameraObject.setTag("MainCamera");
        cameraObject.transform().setPosition(kCameraAt);
        cameraObject.transform().setEulerAngles({20, 0, 0});
        cameraObject.addComponent<engine::Camera>();
        camera = engine::Ref(&cameraObject);

        GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        GameObject& bar = world.createObject("KartBar", &canvas.transform());
        auto& barRect = bar.addComponent<engine::UiRect>();
        barRect.anchor = {0.5f, 1.0f};
        barRect.size = {700, 60};
        bar.transform().setLocalPosition({0, -200, 0});
        // The fill hangs under this object and the icons and labels directly under the bar, so
        // scaling it resizes the fill and leaves the others alone.
        pulse = engine::Ref(&world.createObject("Pulse", &bar.transform()));
        game->Kart_Bar = engine::Ref(&bar);
        game->Kart_Slider = engine::Ref(
            &world.createObject("Fill", &pulse->transform()).addComponent<engine::Image>());
        game->Kart_CurrentImage = engine::Ref(
            &world.createObject("Current", &bar.transform()).addComponent<engine::Image>());
        game->Kart_NextImage = engine::Ref(
            &world.createObject("Next", &bar.transform()).addComponent<engine::Image>());
        game->Kart_CurrentReq = engine::Ref(
            &world.createObject("CurrentReq", &bar.transform()).addComponent<engine::Label>());
        game->Kart_NextReq = engine::Ref(
            &world.createObject("NextReq", &bar.transform()).addComponent<engine::Label>());
        game->Kart_Sprites.clear();
        for (int i = 0; i < 15; ++i) game->Kart_Sprites.push_back("kart" + std::to_string(i));

        GameObject& star = world.createAsset("Star");
        star.addComponent<engine::MeshRenderer>();
        // A scale other than 1 lets a test tell a star reset to its template from one reset to the
        // default size.
        star.transform().setLocalScale(Vec3(0.4f));
        game->StarPrefab = engine::Ref(&star);
        pool = game::ObjectPool::Instance();
        // Five stars and five holders are registered, as many as one hit uses.
        pool->objectsToPool.push_back({engine::Ref(&star), 5});
        GameObject& holder = world.createAsset("StarHolder");
        game->StarHolderPrefab = engine::Ref(&holder);
        pool->objectsToPool.push_back({engine::Ref(&holder), 5});
    }

    void setXP(float xp, int expectedIndex) {
        kart->CurrentKartXP = xp;
        // An ASSERT in a helper leaves only the helper. The calling test is marked as failed but
        // runs on with this XP.
        ASSERT_EQ(kart->CurrentKartIndex(), expectedIndex) << "kart index for " << xp << " XP";
    }

    // Plain pointers into the loaded scene: a test that reloads it must fetch them again before
    // using them.
    EX_GameManager* game = nullptr;
    game::PlayerController* kart = nullptr;
    engine::Ref<GameObject> camera;
    engine::Ref<GameObject> pulse;
    game::ObjectPool* pool = nullptr;
};

TEST_F(RunProgressTest, ProgressBarShowsTheCurrentAndNextModel) {
    struct Case {
        float xp;
        int index;
        float fill;
        const char* current;
        const char* next;
        const char* currentReq;
        const char* nextReq;
    };
    // Fill is the share of the way between the two thresholds around the XP. For 61.75 it is
    // (61.75 - 50.5) / (95.5 - 50.5) = 11.25 / 45 = 0.25, and for 3250.5 it is 360 / 720 = 0.5.
    // The first model counts from 0, so 10 of 20 gives 0.5, although its lower label reads 1XP.
    const Case cases[] = {
        {0, 0, 0.0f, "kart0", "kart1", "1XP", "20XP"},
        {10, 0, 0.5f, "kart0", "kart1", "1XP", "20XP"},
        // Thresholds read as they are, fractions too.
        {61.75f, 2, 0.25f, "kart2", "kart3", "50.5XP", "95.5XP"},
        {3250.5f, 13, 0.5f, "kart13", "kart14", "2890.5XP", "3610.5XP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xp);
        setXP(c.xp, c.index);
        game->SetProgressBar();
        EXPECT_NEAR(game->Kart_Slider->fillAmount, c.fill, 1e-5f);
        EXPECT_EQ(game->Kart_CurrentImage->sprite, c.current);
        EXPECT_EQ(game->Kart_NextImage->sprite, c.next);
        EXPECT_EQ(game->Kart_CurrentReq->text, c.currentReq);
        EXPECT_EQ(game->Kart_NextReq->text, c.nextReq);
        EXPECT_TRUE(game->Kart_CurrentReq->gameObject().activeSelf());
        EXPECT_TRUE(game->Kart_NextReq->gameObject().activeSelf());
    }
}

TEST_F(RunProgressTest, LastModelShowsItselfTwiceAndHidesTheThresholds) {
    // This is the last threshold. The index stays at 14, the last model, as there is no fifteenth
    // index to move on to.
    setXP(4450.5f, 14);
    game->SetProgressBar();
    EXPECT_EQ(game->Kart_CurrentImage->sprite, "kart14");
    EXPECT_EQ(game->Kart_NextImage->sprite, "kart14");
    EXPECT_FALSE(game->Kart_CurrentReq->gameObject().activeSelf());
    EXPECT_FALSE(game->Kart_NextReq->gameObject().activeSelf());

    // Far past the last threshold the index must not run off the lists, and the fill stops at 1.
    setXP(100000, 14);
    game->SetProgressBar();
    EXPECT_EQ(game->Kart_NextImage->sprite, "kart14");
    EXPECT_FLOAT_EQ(game->Kart_Slider->fillAmount, 1.0f);
}

TEST_F(RunProgressTest, ProgressBarWithoutKartOrRequirementsStaysAsItIs) {
    // A marker no redraw would produce, so finding it again shows that the call returned before
    // writing the labels.
    game->Kart_NextReq->text = "untouched";
    kart->XPReqList.clear();
    game->SetProgressBar();
    EXPECT_EQ(game->Kart_NextReq->text, "untouched");

    // Unlike an empty requirement list, for which no message is checked, a missing kart must also
    // be logged as an error.
    game->player = nullptr;
    game->SetProgressBar();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no player kart"));
    EXPECT_EQ(game->Kart_NextReq->text, "untouched");
}

TEST_F(RunProgressTest, HitCreditsHalfItsXPOnceAfterSixTenthsOfASecond) {
    game->EnemySpawnStars({0, 1, 20}, 10);
    // The two waits lie on either side of the 0.6 second delay: nothing yet at 0.55, credited by
    // 0.65.
    seconds(0.55f);
    EXPECT_FLOAT_EQ(kart->CurrentKartXP, 0.0f);
    seconds(0.1f);
    EXPECT_FLOAT_EQ(kart->CurrentKartXP, 5.0f);
    // Half of the 10 XP is 5, and the first model needs 20, so the fill is 5 / 20 = 0.25.
    EXPECT_FLOAT_EQ(game->Kart_Slider->fillAmount, 0.25f) << "the bar is redrawn with the credit";
    // Five stars arrive for one hit. The longer wait would show a credit given per star, which
    // would end at 25 instead of 5.
    seconds(2.0f);
    EXPECT_FLOAT_EQ(kart->CurrentKartXP, 5.0f);
}

TEST_F(RunProgressTest, CreditArrivesEvenWhenTheStarsAreGone) {
    game->EnemySpawnStars({0, 1, 20}, 10);
    // The loop runs over the returned copy, so destroying stars cannot disturb the list being
    // walked.
    for (GameObject* star : childrenNamed(camera->transform(), "Star"))
        engine.world().destroy(*star);
    seconds(0.65f);
    EXPECT_FLOAT_EQ(kart->CurrentKartXP, 5.0f);
}

TEST_F(RunProgressTest, FiveStarsRideTheCameraToTheBarAndVanish) {
    game->EnemySpawnStars({0, 1, 20}, 10);
    const engine::Transform& cam = camera->transform();
    ASSERT_EQ(childrenNamed(cam, "Star").size(), 5u);
    const std::vector<GameObject*> holders = childrenNamed(cam, "StarHolder");
    ASSERT_EQ(holders.size(), 5u);
    const auto* bar = game->Kart_Bar->getComponent<engine::UiRect>();
    // The holders should stand where the bar's pivot appears on a 1080 by 1920 screen, 5 units in
    // front of the camera.
    const Vec3 target = camera->getComponent<engine::Camera>()->screenToWorldPoint(
        Vec3(bar->screenPivot(), 5.0f), {1080.0f, 1920.0f});
    for (GameObject* holder : holders) {
        EXPECT_NEAR(glm::length(holder->transform().position() - target), 0.0f, 1e-3f);
        // Local z is measured along the camera's view, so it stays 5 although the camera is tilted
        // by 20 degrees.
        EXPECT_NEAR(holder->transform().localPosition().z, 5.0f, 1e-3f);
    }

    // The camera moves on; the stars go with it.
    camera->transform().setPosition(kCameraAt + Vec3(0, 0, 30));
    seconds(0.5f);
    // The camera has gone from z -9 to 21. Stars left behind in the world would still be heading
    // for the old bar position, well short of 20.
    for (GameObject* star : childrenNamed(cam, "Star"))
        EXPECT_GT(star->transform().position().z, 20.0f);
    // At 0.8 seconds in all, the flights are over and both stars and holders have left the camera.
    seconds(0.3f);
    EXPECT_TRUE(childrenNamed(cam, "Star").empty());
    EXPECT_TRUE(childrenNamed(cam, "StarHolder").empty());
}

TEST_F(RunProgressTest, LaterHitsFlyTheSameStarsAndHoldersAtTheTemplateSize) {
    const engine::Transform& cam = camera->transform();
    // Pointers are sorted before comparing, because only the set of reused objects matters and not
    // the order in which the pool hands them out.
    auto sorted = [](std::vector<GameObject*> objects) {
        std::sort(objects.begin(), objects.end());
        return objects;
    };
    // Zero XP keeps the kart's progress out of this test, which is only about the flight.
    game->EnemySpawnStars({0, 1, 20}, 0);
    const std::vector<GameObject*> firstStars = sorted(childrenNamed(cam, "Star"));
    const std::vector<GameObject*> firstHolders = sorted(childrenNamed(cam, "StarHolder"));
    seconds(0.8f);
    ASSERT_TRUE(childrenNamed(cam, "Star").empty());
    const engine::Quat parked = firstStars[0]->transform().rotation();
    seconds(0.5f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(firstStars[0]->transform().rotation(), parked)), 1.0f, 1e-6f)
        << "a parked star no longer spins";

    game->EnemySpawnStars({0, 1, 20}, 0);
    const std::vector<GameObject*> secondStars = sorted(childrenNamed(cam, "Star"));
    EXPECT_EQ(secondStars, firstStars);
    EXPECT_EQ(sorted(childrenNamed(cam, "StarHolder")), firstHolders);
    // World scale is checked because the star now has a parent. Without a reset, a reused star
    // would start at the size its last flight ended with.
    for (GameObject* star : secondStars)
        EXPECT_NEAR(star->transform().lossyScale().x, 0.4f, 1e-5f) << "not the 0.5 it ended at";
    seconds(0.8f);
    EXPECT_TRUE(childrenNamed(cam, "Star").empty());
}

TEST_F(RunProgressTest, StarsStartTwoUnitsTowardTheCameraOrOnItWhenThereIsNoDirection) {
    // Replays the game's draws to know where the first two stars are drawn: three offset draws
    // per star, then the flight's delay.
    engine.random().reseed(99);
    // The same seed gives the same sequence, provided that the draws below keep the type, order
    // and ranges of the game's own.
    engine::Random replay(99);
    Vec3 first;
    first.x = replay.range(-1.5f, 1.5f);
    first.y = replay.range(0.0f, 1.5f);
    first.z = replay.range(-1.5f, 1.5f);
    // The result is not needed, but the draw must still be made, or the second star's offsets
    // would be read one step too early.
    replay.range(0.25f, 0.35f);
    Vec3 second;
    second.x = replay.range(-1.5f, 1.5f);
    second.y = replay.range(0.0f, 1.5f);
    second.z = replay.range(-1.5f, 1.5f);

    // Adding the first offset to this position lands exactly on the camera. The direction to the
    // camera then has no length and cannot be normalized, so that star must stay where it is.
    const Vec3 pos = kCameraAt - first;
    game->EnemySpawnStars(pos, 0);
    const std::vector<GameObject*> stars = childrenNamed(camera->transform(), "Star");
    ASSERT_EQ(stars.size(), 5u);
    const Vec3 p1 = stars[0]->transform().position();
    EXPECT_NEAR(glm::length(p1 - kCameraAt), 0.0f, 1e-4f) << "a star on the camera stays at p";
    // The second star has a real direction, so it moves two units from its drawn point towards the
    // camera.
    const Vec3 p2 = pos + second;
    const Vec3 expected = p2 + 2.0f * glm::normalize(kCameraAt - p2);
    EXPECT_NEAR(glm::length(stars[1]->transform().position() - expected), 0.0f, 1e-4f);
}

TEST_F(RunProgressTest, StarArrivalBurstsAtTheFillAndPulsesTheBar) {
    GameObject& burstTemplate = engine.world().createAsset("BarStar");
    burstTemplate.addComponent<engine::ParticleSystem>();
    game::ParticleManager::Instance()->BarStarParticle = engine::Ref(&burstTemplate);
    // The burst comes from the pool as well, so its template has to be registered before
    // StarParticle asks for one.
    pool->objectsToPool.push_back({engine::Ref(&burstTemplate), 1});
    kart->CurrentKartXP = 15;  // three quarters of the first model
    game->StarParticle();
    std::vector<GameObject*> bursts = childrenNamed(game->Kart_Bar->transform(), "BarStar");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(glm::length(bursts[0]->transform().localPosition() - Vec3(0, 25, 0)), 0.0f, 1e-4f);
    // The burst is still there after 1.4 seconds and gone by 1.6, which places its removal between
    // the two.
    seconds(1.4f);
    EXPECT_EQ(childrenNamed(game->Kart_Bar->transform(), "BarStar").size(), 1u);
    seconds(0.2f);
    EXPECT_TRUE(childrenNamed(game->Kart_Bar->transform(), "BarStar").empty());
}

TEST_F(RunProgressTest, PulsesInQuickSuccessionLeaveTheBarItsSize) {
    // The pulses start one frame apart and so overlap. If a new pulse took the enlarged scale of
    // the one before as its resting size, the bar would end up larger than 1.
    for (int i = 0; i < 6; ++i) {
        game->StarParticle();
        frames(1);
    }
    EXPECT_GT(pulse->transform().localScale().x, 1.0f) << "the last pulse is under way";
    seconds(0.5f);
    EXPECT_NEAR(glm::length(pulse->transform().localScale() - Vec3(1)), 0.0f, 1e-5f);
}

}  // namespace

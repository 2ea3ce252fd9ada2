#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/ui/Label.h"
#include "engine/services/Log.h"
#include "game/combat/BulletBehaviour.h"
#include "game/core/EX_GameManager.h"
#include "game/player/EX_CameraManager.h"
#include "game/player/KartFixture.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerOrb.h"
#include "game/track/FinWall.h"
#include "game/track/LevelEnd.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::PlayerController;

// The shipped game scene at its first level, with the kart of a given model driving.
class ShippedKartViewTest : public testing_support::EngineFixture<> {
protected:
    ShippedKartViewTest() : EngineFixture(3) {
        engine.setInputSource(&input);
        engine.input().setScreenSize(720, 1280);
    }

    // Loads the scene of a level with the kart grown to `model` and starts the run.
    void startRun(int model, int level = 0) {
        engine.settings().setInt("level", level);
        engine.loadScene("Game");
        frames(1);
        PlayerController& k = kart();
        float xp = 0.0f;
        for (int i = 0; i < model; ++i) xp += k.XPReqList[static_cast<std::size_t>(i)];
        k.CurrentKartXP = xp;
        k.SetKart(true);
        ASSERT_EQ(k.CurrentKartIndex(), model);
        game::EX_GameManager::Instance()->StartGame();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.frame(1.0f / 60.0f);
    }
    PlayerController& kart() { return *game::EX_GameManager::Instance()->player; }
    Vec2 screen() {
        return {static_cast<float>(engine.input().screenWidth()),
                static_cast<float>(engine.input().screenHeight())};
    }
    // Where a world point shows, or nothing behind the camera.
    Vec3 onScreen(const Vec3& world) {
        return engine::Camera::main()->worldToScreenPoint(world, screen());
    }
    bool inside(const Vec3& point, float margin) {
        return point.z > 0.0f && point.x >= margin && point.x <= screen().x - margin &&
               point.y >= margin && point.y <= screen().y - margin;
    }
    // Sideways distance between the front and the back orb holder.
    float sideLag() {
        const engine::GameObject* column = engine.world().find("OrbHolders");
        if (!column || column->transform().childCount() < 4) {
            ADD_FAILURE() << "the scene has no column of four orb holders";
            return 0.0f;
        }
        const engine::Transform& holders = column->transform();
        return std::abs(holders.child(3)->position().x - holders.child(0)->position().x);
    }

    // Every finish wall of the road the level laid, standing or not.
    std::vector<engine::Ref<game::FinWall>> finishWalls() {
        std::vector<game::FinWall*> found;
        engine.world().findObjectsOfType(found);
        return {found.begin(), found.end()};
    }
    // The nearest wall still standing ahead of the kart in its lane: the one its bullets reach.
    const game::FinWall* nextStandingWall(const std::vector<engine::Ref<game::FinWall>>& walls) {
        constexpr float kLaneHalfWidth = 2.0f;  // half a wall and half a kart
        const Vec3 at = kart().transform().position();
        const game::FinWall* next = nullptr;
        for (const auto& ref : walls) {
            const game::FinWall* wall = ref.get();
            if (!wall || wall->WallHealth() <= 0.0f) continue;
            const Vec3 p = wall->transform().position();
            if (p.z < at.z || std::abs(p.x - at.x) > kLaneHalfWidth) continue;
            if (!next || p.z < next->transform().position().z) next = wall;
        }
        return next;
    }
    // The bullets in flight: a pool hands them out at the top of the scene.
    std::vector<const game::BulletBehaviour*> bulletsInFlight() {
        std::vector<const game::BulletBehaviour*> bullets;
        for (const engine::GameObject* root : engine.world().roots()) {
            if (!root->activeInHierarchy()) continue;
            if (const auto* bullet = root->getComponent<game::BulletBehaviour>())
                bullets.push_back(bullet);
        }
        return bullets;
    }
    // Puts the kart, and the rig that follows it, in a lane more than a bullet's flight before the
    // finish line, so that no bullet shot before the move is left when the finish view begins.
    void driveUpToTheFinishLine(float lane) {
        const game::LevelEnd* end = game::EX_GameManager::Instance()->levelEnd.get();
        ASSERT_NE(end, nullptr);
        const float z = end->transform().position().z - 45.0f;
        engine::GameObject* rig = engine.world().find("CameraRig");
        ASSERT_NE(rig, nullptr);
        kart().transform().setPosition({lane, 1.0f, z});
        rig->transform().setPosition({0.5f * lane, 1.0f, z});
    }

    testing_support::TestInput input;
};

// The holders trail one another every physics step; authored under the kart they would be
// carried along with it and the column could never swing out.
TEST_F(ShippedKartViewTest, AHardSteerSwingsTheOrbColumnOutBehindTheKart) {
    startRun(0);
    frames(60);
    float lag = 0.0f;
    input.each = [](engine::Input& in) {
        in.pressPointer({360, 640});
        in.movePointer({40, 0});
    };
    for (int i = 0; i < 30; ++i) {
        frames(1);
        lag = std::max(lag, sideLag());
    }
    EXPECT_GT(lag, 1.0f);
    input.each = nullptr;
    input.once = [](engine::Input& in) { in.releasePointer(); };
    frames(120);
    EXPECT_LT(sideLag(), 0.1f) << "driving straight again the column closes up";
}

// From the smallest to the largest model the run view shows the kart and every carried orb, with
// room to spare at the screen's edges.
TEST_F(ShippedKartViewTest, TheRunViewFramesTheKartAndAllFourOrbsForEveryModel) {
    for (int model = 0; model < 15; ++model) {
        SCOPED_TRACE("model " + std::to_string(model));
        startRun(model);
        frames(120);
        const float margin = 0.04f * screen().x;
        EXPECT_TRUE(inside(onScreen(kart().transform().position()), margin));
        ASSERT_EQ(kart().OrbObjList.size(), 4u);
        for (const auto& orb : kart().OrbObjList) {
            ASSERT_TRUE(orb);
            const Vec3 point = onScreen(orb->transform().position());
            EXPECT_TRUE(inside(point, margin)) << "orb at " << point.x << ", " << point.y;
        }
        const Vec3 rear = onScreen(kart().OrbObjList.back()->transform().position());
        EXPECT_GT(rear.y, 0.12f * screen().y) << "the last orb sits clear of the bottom edge";
    }
}

// A boost pulls the camera back and widens its view; the largest kart's column stays in it.
TEST_F(ShippedKartViewTest, TheBoostViewKeepsTheLargestKartsOrbsInSight) {
    startRun(14);
    frames(30);
    engine::GameObject& pad = engine.world().createObject("Pad");
    kart().CollectBoost(pad.transform());
    // The widest moment: the view has widened and the camera has nearly reached the boost view,
    // just before the boost ends a second after it began.
    for (int frame = 0; frame < 58; ++frame) {
        frames(1);
        for (const auto& orb : kart().OrbObjList) {
            ASSERT_TRUE(orb);
            EXPECT_TRUE(inside(onScreen(orb->transform().position()), 0.04f * screen().x))
                << "frame " << frame;
        }
    }
    EXPECT_GT(engine::Camera::main()->fieldOfView, 85.0f) << "the boost's wider view is on";
}

// Orb values are read at a glance: the digits of each (about three quarters of the font's size)
// stand at least 28 reference pixels tall at the run view, even on the smallest kart, whose orbs
// are the farthest from the camera.
TEST_F(ShippedKartViewTest, OrbValuesStandAtLeast28ReferencePixelsTallAtTheRunView) {
    constexpr float kDigitsPerFontSize = 0.73f;
    startRun(0);
    frames(120);
    const engine::Transform& camera = engine::Camera::main()->transform();
    int settled = 0;
    for (const auto& orb : kart().OrbObjList) {
        ASSERT_TRUE(orb);
        // An orb leaving the front or popping in at the back is small for a moment.
        if (std::abs(orb->transform().localScale().y - 0.75f) > 1e-3f) continue;
        ++settled;
        const auto* value = orb->gameObject().getComponentInChildren<engine::Label>();
        ASSERT_NE(value, nullptr);
        const engine::Transform& t = value->transform();
        const float worldSize = value->fontSize * t.lossyScale().y;
        const Vec3 bottom = onScreen(t.position());
        const Vec3 top = onScreen(t.position() + camera.up() * worldSize);
        const float pixels = (top.y - bottom.y) * 1280.0f / screen().y;
        EXPECT_GE(pixels * kDigitsPerFontSize, 28.0f);
        EXPECT_GT(value->outlineWidth, 0.0f) << "outlined, to read over any background";
    }
    EXPECT_GE(settled, 3);
}

// Drives a kart from before the finish line down a finish road of three rows, the first two of
// which fall to a single hit while the third stops the kart, and on into the win view.
class ShippedFinishRoadViewTest : public ShippedKartViewTest,
                                  public ::testing::WithParamInterface<int> {
protected:
    // Every frame from the finish line on: the kart and its orbs, the number of the next wall
    // still standing in the kart's lane and every bullet in flight are on the screen.
    void driveDownTheFinishRoad(int level, int model, float lane) {
        engine.settings().setString("LevelEndWallHealths", "1,1,1000000");
        startRun(model, level);
        frames(60);
        driveUpToTheFinishLine(lane);
        const auto walls = finishWalls();
        ASSERT_EQ(walls.size(), 9u) << "three rows of three walls";
        const float margin = 0.04f * screen().x;
        const game::EX_CameraManager* rig = game::EX_CameraManager::Instance();
        int bulletsSeen = 0;
        int lastRow = -1;
        for (int frame = 0; frame < 60 * 14 && !HasFailure(); ++frame) {
            frames(1);
            if (rig->currentCameraState < game::EX_CameraManager::CameraState::Finish) continue;
            const Vec3 at = onScreen(kart().transform().position());
            EXPECT_TRUE(inside(at, margin))
                << "frame " << frame << ": kart at " << at.x << ", " << at.y;
            for (const auto& orb : kart().OrbObjList) {
                const Vec3 p = onScreen(orb->transform().position());
                EXPECT_TRUE(inside(p, margin))
                    << "frame " << frame << ": orb at " << p.x << ", " << p.y;
            }
            const game::FinWall* wall = nextStandingWall(walls);
            ASSERT_NE(wall, nullptr) << "frame " << frame;
            lastRow = wall->row;
            const Vec3 number = onScreen(wall->WallHealthText->transform().position());
            EXPECT_TRUE(inside(number, margin))
                << "frame " << frame << ": the number of " << wall->gameObject().name()
                << " of row " << wall->row << " at " << number.x << ", " << number.y;
            for (const game::BulletBehaviour* bullet : bulletsInFlight()) {
                ++bulletsSeen;
                const Vec3 p = onScreen(bullet->transform().position());
                EXPECT_TRUE(inside(p, 0.0f))
                    << "frame " << frame << ": bullet at " << p.x << ", " << p.y;
            }
        }
        EXPECT_EQ(rig->currentCameraState, game::EX_CameraManager::CameraState::Win);
        EXPECT_EQ(lastRow, 2) << "the third row stops the kart";
        EXPECT_GT(bulletsSeen, 0) << "no bullet was seen on its way";
    }
};

// The player sees the walls the kart shoots at for the whole finish road, and the one that
// stopped it afterwards: for every model, in the middle of the road and at its edges, on phone
// screens of 9:16 and 9:19.5. The test meets the next standing wall far ahead (the row after
// one just broken at the bullets' reach) and right in front of the kart.
TEST_P(ShippedFinishRoadViewTest, TheFinishAndWinViewsShowTheNextStandingWallAllTheWayDownTheRoad) {
    const int level = GetParam();
    for (const int height : {1280, 1560}) {
        engine.input().setScreenSize(720, height);
        for (int model = 0; model < 15; ++model) {
            for (const int lane : {-4, 0, 4}) {
                SCOPED_TRACE("screen 720x" + std::to_string(height) + ", model " +
                             std::to_string(model) + ", lane " + std::to_string(lane));
                driveDownTheFinishRoad(level, model, static_cast<float>(lane));
                if (HasFailure()) return;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedFinishRoadViewTest, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "Level" + std::to_string(param.param + 1);
                         });

// The win view looks down on the stopped kart from its own side of the wall it crashed into.
TEST_F(ShippedKartViewTest, TheWinViewLooksDownOnTheKartFromBehindTheWalls) {
    startRun(14);
    frames(60);
    kart().FinishRun();
    frames(150);
    const Vec3 point = onScreen(kart().transform().position());
    EXPECT_TRUE(inside(point, 0.25f * screen().x)) << point.x << ", " << point.y;
    const engine::Transform& camera = engine::Camera::main()->transform();
    EXPECT_GT(camera.position().y, kart().transform().position().y + 1.0f);
    EXPECT_LT(camera.forward().y, -0.2f) << "the camera looks down at the road";
    EXPECT_LT(camera.position().z, kart().transform().position().z)
        << "walls ahead of the kart stay behind it in the picture";
}

}  // namespace

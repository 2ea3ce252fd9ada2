#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/ui/Label.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "game/core/EX_GameManager.h"
#include "game/player/KartFixture.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerOrb.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::PlayerController;

// The shipped game scene at its first level, with the kart of a given model driving.
class ShippedKartViewTest : public ::testing::Test {
protected:
    ShippedKartViewTest() {
        engine::Log::setConsoleEnabled(false);
        engine::registerEngineComponents();
        game::registerGameComponents();
        engine.setAssetLoader(&loader);
        engine.setSceneBuilder(engine::makeSceneBuilder(loader));
        engine.setInputSource(&input);
        engine.input().setScreenSize(720, 1280);
    }
    ~ShippedKartViewTest() override { engine::Log::setConsoleEnabled(true); }

    // Loads the scene with the kart grown to `model` and starts the run.
    void startRun(int model) {
        engine.settings().setInt("level", 0);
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

    engine::SceneLoader loader;
    testing_support::TestInput input;
    engine::Engine engine{3};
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

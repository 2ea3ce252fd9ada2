/*
 * Plays the shipped game scene in a real window and judges the result by reading pixels from
 * captured pictures. Objects are found in the world, turned into screen positions through their
 * interface rectangle or the main camera, and the picture is then sampled there. The second test
 * is one continuous run whose steps depend on their order: gates, hit effects, finish road, win,
 * panel. While it plays, the engine holds a pointer to the fixture's autoplay driver, which has to
 * be taken back before teardown.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppIdentity.h"
#include "app/AutoPlayer.h"
#include "engine/Engine.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/ModelPicture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScenePainter.h"
#include "engine/render/XvfbDisplay.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/ui/Label.h"
#include "engine/render/ui/UiPainter.h"
#include "engine/render/ui/UiRect.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "game/combat/BulletBehaviour.h"
#include "game/combat/GateBehaviour.h"
#include "game/core/EX_GameManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerOrb.h"
#include "game/services/ParticleManager.h"
#include "game/track/FinWall.h"
#include "game/ui/EX_UIManager.h"
#include "support/Picture.h"
#include "support/ShippedSceneWindowFixture.h"

namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using testing_support::near;
using testing_support::Picture;
using testing_support::Rgb;

// Half the interface's 720 x 1280 reference size.
constexpr int kWidth = 360;
constexpr int kHeight = 640;
// Camera projection uses the same size as the window, so a projected point can be used directly as
// a pixel position in a picture.
const Vec2 kScreen(kWidth, kHeight);
// Well past the last model's threshold: the largest kart, whose orbs sit widest.
constexpr float kLargestKartXP = 1.0e6f;
// Longer than any shipped level takes at 60 frames a second.
constexpr int kRunFrameLimit = 60 * 120;

// Adding a half before the cast rounds to the nearest step: 0.5 becomes 128, where plain
// truncation would give 127. Alpha is left out.
Rgb rgbOf(const engine::Color& c) {
    return {static_cast<int>(c.x * 255.0f + 0.5f), static_cast<int>(c.y * 255.0f + 0.5f),
            static_cast<int>(c.z * 255.0f + 0.5f)};
}

Vec2 centreOf(const Rect& rect) {
    return 0.5f * (rect.min + rect.max);
}

// Not one flat colour: some pixel on a coarse grid differs clearly from the first.
bool drawsSomething(const Picture& picture) {
    // The grid has 22 by 40 points at this window size, which is enough to tell a drawn scene from
    // a blank one without reading every pixel.
    const Rgb first = picture.at({1, 1});
    for (int y = 8; y < picture.height(); y += 16) {
        for (int x = 8; x < picture.width(); x += 16) {
            if (!near(picture.at(Vec2(x, y)), first, 40)) return true;
        }
    }
    return false;
}

// Pixels of roughly `colour` in the square of `radius` around `centre`.
// Pixels around `centre` that took on one of the colours, having shown neither before.
int pixelsTurnedTo(const Picture& before, const Picture& after, Vec2 centre, float radius,
                   std::initializer_list<Rgb> colours) {
    // The tolerance is wide because effects blend with the scene behind them. Comparing with the
    // earlier picture makes up for it: scenery that already had such a colour is not counted.
    auto nearAny = [&colours](const auto& pixel) {
        for (const Rgb& colour : colours) {
            if (near(pixel, colour, 60)) return true;
        }
        return false;
    };
    int count = 0;
    // Both ends are included, so a radius of 30 covers about 61 by 61 pixels.
    for (float y = centre.y - radius; y <= centre.y + radius; y += 1.0f) {
        for (float x = centre.x - radius; x <= centre.x + radius; x += 1.0f) {
            if (nearAny(after.at({x, y})) && !nearAny(before.at({x, y}))) ++count;
        }
    }
    return count;
}

// The shipped game scene drawn in a real window: its start screen, then one autoplayed run of the
// first level, pictured at the moments a player sees most.
class GameScreenshotsWindowTest
    : public testing_support::ShippedSceneWindowFixture<kWidth, kHeight> {
protected:
    GameScreenshotsWindowTest() : ShippedSceneWindowFixture(11) {}

    // A failed ASSERT leaves a test early with the autoplay driver still attached, so it is
    // detached here as well. It must happen before the base class tears down, while the driver is
    // still alive.
    void TearDown() override {
        engine.setInputSource(nullptr);
        ShippedSceneWindowFixture::TearDown();
    }

    // The experience has to be stored before the scene loads, so that the scene starts with the
    // kart it stands for. The two frames afterwards let the new objects settle before anything is
    // measured.
    void load(float kartXP) {
        engine.settings().setFloat("CurrentKartXP", kartXP);
        engine.loadScene("Game");
        frames(2);
    }
    // Runs frames until `done` holds; false when the run ran out of frames first.
    bool runUntil(const std::function<bool()>& done) {
        // The condition is asked before each frame, so one that already holds costs no frame and
        // leaves the scene as it is. The limit of 7200 frames applies to each call, not to the run
        // as a whole.
        for (int i = 0; i < kRunFrameLimit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return false;
    }
    // Draws the frame and keeps it as a PNG; a blank picture fails the case.
    Picture screenshot(const std::string& name) {
        Picture picture(capture(name));
        // A blank picture is recorded as a failure but still returned, so the caller's own checks
        // also report.
        EXPECT_TRUE(drawsSomething(picture)) << name << " is blank";
        return picture;
    }

    // The result's x and y are pixels and its z is the depth from the camera, which the callers
    // use as a distance. A main camera must exist, so a scene has to be loaded first.
    static Vec3 onScreen(const Vec3& world) {
        return engine::Camera::main()->worldToScreenPoint(world, kScreen);
    }
    // The depth test is needed because a point behind the camera can still project to coordinates
    // within the window.
    static bool inside(const Vec3& point) {
        return point.z > engine::Camera::main()->nearClip && point.x >= 0 && point.y >= 0 &&
               point.x <= kWidth && point.y <= kHeight;
    }
    // The object must carry a UiRect, since the component is used without a check.
    static Rect rectOf(const engine::Ref<engine::GameObject>& object) {
        return object->getComponent<engine::UiRect>()->screenRect();
    }
    static Rect rectOf(const engine::Ref<engine::Label>& label) {
        return label->getComponent<engine::UiRect>()->screenRect();
    }
    static Rect rectOf(const engine::GameObject& object) {
        return object.getComponent<engine::UiRect>()->screenRect();
    }

    // Valid only after load(), because the manager comes with the scene.
    game::EX_GameManager& manager() { return *game::EX_GameManager::Instance(); }
    game::PlayerController& kart() { return *manager().player; }

    // The pointers belong to the world. Callers use them at once and look them up again after
    // running frames, as bullets and walls come and go.
    template <class T>
    static std::vector<T*> active() {
        std::vector<T*> found;
        engine::context::world().findObjectsOfType(found);
        return found;
    }
    static bool bulletOnScreen() {
        for (const game::BulletBehaviour* bullet : active<game::BulletBehaviour>()) {
            if (inside(onScreen(bullet->transform().position()))) return true;
        }
        return false;
    }
    // A row of gates a little ahead, wholly in the picture.
    static bool gateRowAhead() {
        // Two gates at a depth under 30 count as a row; a lone one does not.
        int gates = 0;
        for (const game::GateBehaviour* gate : active<game::GateBehaviour>()) {
            const Vec3 point = onScreen(gate->transform().position());
            if (inside(point) && point.z < 30.0f) ++gates;
        }
        return gates >= 2;
    }
    // Numbered walls of the finish road near enough to read, in the picture.
    static int wallNumbersClose() {
        int numbers = 0;
        for (const game::FinWall* wall : active<game::FinWall>()) {
            // A wall may have no label or an empty one, and neither shows a number to read.
            const engine::Label* label = wall->WallHealthText.get();
            if (!label || label->text.empty()) continue;
            const Vec3 point = onScreen(label->transform().position());
            if (inside(point) && point.z < 30.0f) ++numbers;
        }
        return numbers;
    }

    app::AutoPlayer autoplay;
};

// Zero experience gives the first kart, so the bar must run from "1XP" to "20XP" and show the
// pictures of the first two karts.
TEST_F(GameScreenshotsWindowTest, StartScreenShowsThePulsingStartControlAndTheBackedXPBar) {
    load(0.0f);
    const Picture shot = screenshot("start");
    const Rect start = rectOf(*engine::context::world().find("Canvas/Start"));
    EXPECT_TRUE(near(shot.at(centreOf(start) + Vec2(0, 20)), {38, 191, 89}, 30))
        << "the green start control";
    // The rectangle in start is a copy from the moment of the picture, so the size 20 frames later
    // can be compared with it.
    frames(20);
    EXPECT_GT(rectOf(*engine::context::world().find("Canvas/Start")).size().x,
              start.size().x + 1.0f)
        << "it pulses";

    const Rect bar = rectOf(manager().Kart_Bar);
    EXPECT_GT(bar.min.x, 0.0f);
    EXPECT_LT(bar.max.y, kHeight);
    // Three pixels in from the left edge, at mid-height, is beside the fill. The three channels
    // together must stay under 120 of a possible 765.
    const Rgb backing = shot.at({bar.min.x + 3, centreOf(bar).y});
    EXPECT_LT(backing[0] + backing[1] + backing[2], 120) << "a solid dark backing beside the fill";
    // The pictures of the first two karts, rendered from their models, sit on their badges.
    for (const auto* picture : {&manager().Kart_CurrentImage, &manager().Kart_NextImage}) {
        const engine::ModelPicture* model = engine::ModelPicture::find((*picture)->sprite);
        ASSERT_NE(model, nullptr) << (*picture)->sprite;
        ASSERT_TRUE(model->rendered());
        // Byte 3 is the alpha of the first pixel. The clear corner matters below too, because the
        // badge's own colour is sampled through it.
        EXPECT_EQ(model->image.rgba[3], 0) << "a clear corner";
        const Rect box = rectOf((*picture)->gameObject());
        const Rgb badge = shot.at({box.min.x + 1, box.min.y + 1});
        // Counts the pixels that differ clearly from the badge colour; more than an eighth of the
        // box must, or the kart's picture did not reach the screen.
        int kart = 0;
        for (float y = box.min.y; y < box.max.y; y += 1.0f) {
            for (float x = box.min.x; x < box.max.x; x += 1.0f) {
                if (!near(shot.at({x, y}), badge, 40)) ++kart;
            }
        }
        EXPECT_GT(kart, box.size().x * box.size().y / 8) << (*picture)->sprite << " shows a kart";
    }
    EXPECT_EQ(manager().Kart_CurrentReq->text, "1XP");
    EXPECT_EQ(manager().Kart_NextReq->text, "20XP");
    for (const auto* label : {&manager().Kart_CurrentReq, &manager().Kart_NextReq}) {
        const Rect box = rectOf(*label);
        EXPECT_GE(box.min.y, bar.min.y - 0.5f) << (*label)->text << " sits on the backing";
        EXPECT_LE(box.max.y, bar.max.y + 0.5f) << (*label)->text << " sits on the backing";
    }
}

// Uses the largest kart, so that its four widely set orbs are tested against the edges of the
// picture and it can shoot its way to the finish.
TEST_F(GameScreenshotsWindowTest, AnAutoplayedRunPicturedFromGatesToTheLevelCompletePanel) {
    load(kLargestKartXP);
    engine.setInputSource(&autoplay);
    ASSERT_TRUE(runUntil([&] {
        return manager().state == game::GameManager<game::EX_GameManager>::STATE::Play &&
               bulletOnScreen() && gateRowAhead();
    })) << "no bullets in flight with a gate row ahead";
    screenshot("run_gates");
    ASSERT_EQ(kart().OrbObjList.size(), 4u);
    for (const auto& orb : kart().OrbObjList) {
        ASSERT_TRUE(orb);
        const Vec3 point = onScreen(orb->transform().position());
        EXPECT_TRUE(inside(point)) << "orb at " << point.x << ", " << point.y;
    }

    // Each element's hit effect, where the bullets strike: a little ahead of the kart.
    const struct {
        // A pointer to the member lets one loop read each effect from whichever ParticleManager
        // instance is current.
        const char* name;
        engine::Ref<engine::GameObject> game::ParticleManager::*effect;
    } hits[] = {{"hit_plain", &game::ParticleManager::BulletHit},
                {"hit_fire", &game::ParticleManager::FireHit},
                {"hit_ice", &game::ParticleManager::IceHit},
                {"hit_lightning", &game::ParticleManager::LightningHit}};
    for (const auto& hit : hits) {
        SCOPED_TRACE(hit.name);
        game::ParticleManager& particles = *game::ParticleManager::Instance();
        const engine::GameObject* effect = (particles.*hit.effect).get();
        ASSERT_NE(effect, nullptr);
        const auto* system = effect->getComponent<engine::ParticleSystem>();
        // The expected colours come from the effect itself, so retuning an effect does not break
        // the test.
        const Rgb start = rgbOf(system->startColor);
        const Rgb end = rgbOf(system->endColor);
        // Worked out anew for each effect, because the run goes on between them and the kart has
        // moved. The spot is 1 above and 7 ahead of the kart.
        const Vec3 at = kart().transform().position() + Vec3(0, 1, 7);
        const Picture before = screenshot(std::string(hit.name) + "_before");
        particles.InsParticle(particles.*hit.effect, at, 1.0f);
        frames(3);
        // Projected after the three frames, since the camera may have moved with the kart and the
        // spot must match the second picture.
        const Vec3 point = onScreen(at);
        ASSERT_TRUE(inside(point));
        const Picture after = screenshot(hit.name);
        const Vec2 centre(point.x, point.y);
        EXPECT_GT(pixelsTurnedTo(before, after, centre, 30, {start, end}), 20)
            << "the effect's colours appear where the hit is";
    }

    // Both conditions are needed: the experience bar has gone and three wall numbers are close
    // enough to read.
    ASSERT_TRUE(runUntil([&] {
        return !manager().Kart_Bar->activeSelf() && wallNumbersClose() >= 3;
    })) << "the finish road's numbered walls never came into view";
    screenshot("finish_road");

    ASSERT_TRUE(runUntil([&] {
        return manager().state == game::GameManager<game::EX_GameManager>::STATE::Win;
    })) << "the autoplayed run was not won";
    // With no driver attached, nothing presses a control of the panel while the 70 frames give it
    // time to appear.
    engine.setInputSource(nullptr);
    frames(70);
    const Picture panel = screenshot("level_complete");
    game::EX_UIManager& ui = *game::EX_UIManager::Instance();
    ASSERT_TRUE(ui.levelCompletePanel->activeInHierarchy());
    const Rect banner =
        rectOf(*engine::context::world().find("Canvas/Hud/LevelCompletePanel/Banner"));
    // Sampled 7 pixels in from the left edge at mid-height, on the banner's own colour.
    EXPECT_TRUE(near(panel.at({banner.min.x + 7, centreOf(banner).y}), {255, 140, 26}, 20))
        << "the orange banner";
}

}  // namespace

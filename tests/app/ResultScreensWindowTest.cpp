/*
 * Plays the "Game" scene in a 360 x 640 window to a win, a reward or a loss, and checks the result
 * panels in two ways: by the screen rectangles they report and by the colours in a captured
 * picture. A test presses buttons by name, steps frames until the panels have settled, then
 * captures a PNG whose path pixelAt reads back. Rectangles and sampled points are both in window
 * pixels from the bottom-left corner, so a point can be picked from a rectangle. The waits matter,
 * since panels slide and fill over time.
 */
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/AppIdentity.h"
#include "engine/Engine.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/ScenePainter.h"
#include "engine/render/XvfbDisplay.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/Label.h"
#include "engine/render/ui/UiPainter.h"
#include "engine/render/ui/UiRect.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "game/core/EX_GameManager.h"
#include "game/economy/EX_CurrencyManager.h"
#include "game/player/PlayerController.h"
#include "game/track/FinWall.h"
#include "game/track/LevelEnd.h"
#include "game/ui/EX_UIManager.h"
#include "support/ShippedSceneWindowFixture.h"

namespace {

using engine::Rect;
using engine::Vec2;
using Rgb = std::array<int, 3>;

// Half the interface's 720 x 1280 reference size, so one reference pixel is half a pixel.
constexpr int kWidth = 360;
constexpr int kHeight = 640;

// The screenshot's pixel at a screen point (from the bottom-left corner); black off the picture.
Rgb pixelAt(const std::string& png, Vec2 point) {
    int width = 0, height = 0, channels = 0;
    // Three channels are asked for whatever the file holds, hence the factor 3 below. A file that
    // cannot be loaded gives null, and the result stays black.
    unsigned char* data = stbi_load(png.c_str(), &width, &height, &channels, 3);
    Rgb rgb{0, 0, 0};
    const int x = static_cast<int>(point.x);
    // Picture rows run from the top while points run from the bottom: at height 640, y 540 is row
    // 99.
    const int y = height - 1 - static_cast<int>(point.y);
    if (data && x >= 0 && y >= 0 && x < width && y < height) {
        const unsigned char* p = data + (y * width + x) * 3;
        rgb = {p[0], p[1], p[2]};
    }
    stbi_image_free(data);
    return rgb;
}

::testing::AssertionResult near(const Rgb& actual, const Rgb& expected) {
    for (std::size_t c = 0; c < 3; ++c) {
        // The limit is inclusive and applies per channel: for an expected 140, 126 and 154 pass
        // while 125 and 155 fail.
        if (std::abs(actual[c] - expected[c]) > 14)
            return ::testing::AssertionFailure()
                   << "got (" << actual[0] << ", " << actual[1] << ", " << actual[2] << ")";
    }
    return ::testing::AssertionSuccess();
}

// The shipped game scene drawn in a real window at the end of a won run.
class ResultScreensWindowTest : public testing_support::ShippedSceneWindowFixture<kWidth, kHeight> {
protected:
    ResultScreensWindowTest() : ShippedSceneWindowFixture(7) {}

    void SetUp() override {
        ShippedSceneWindowFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that method alone, so this stops the
        // scene from loading into a fixture that is not ready.
        if (HasFatalFailure()) return;
        engine.loadScene("Game");
        frames(1);
    }

    // Ends the run by calling Win() on the manager, without driving to the finish. The money is
    // set before the run starts, and at 60 frames a second the waits are half a second of play and
    // a little over a second for the panel.
    void winWithMoney(float money) {
        game::EX_CurrencyManager::Instance()->InGameMoney = money;
        press("Start");
        frames(30);
        game::EX_GameManager::Instance()->Win();
        frames(70);  // the strip has slid in and continue is offered
    }
    std::string screenshot(const std::string& name) { return capture(name); }
    static void press(const char* control) {
        engine::Button* button = engine::Button::findByName(control);
        // ASSERT_NE leaves this helper but not its caller: a missing button is reported and the
        // test goes on.
        ASSERT_NE(button, nullptr) << control;
        button->press();
    }
    static Rect rectOf(const engine::Ref<engine::GameObject>& object) {
        return object->getComponent<engine::UiRect>()->screenRect();
    }
    static Rect rectOf(const char* path) {
        return engine::context::world().find(path)->getComponent<engine::UiRect>()->screenRect();
    }
    // Half a window pixel of tolerance is one pixel of the 720 x 1280 reference layout.
    static void expectRect(const Rect& actual, Vec2 min, Vec2 max) {
        EXPECT_NEAR(actual.min.x, min.x, 0.5f);
        EXPECT_NEAR(actual.min.y, min.y, 0.5f);
        EXPECT_NEAR(actual.max.x, max.x, 0.5f);
        EXPECT_NEAR(actual.max.y, max.y, 0.5f);
    }
    game::EX_UIManager& ui() { return *game::EX_UIManager::Instance(); }
};

const Rgb kBannerOrange{255, 140, 26};
const Rgb kButtonGreen{38, 191, 89};
const Rgb kStarYellow{255, 217, 51};
const Rgb kMarkYellow{255, 217, 51};

TEST_F(ResultScreensWindowTest, LevelCompletePanelShowsTheTotalWhereItsLayoutPutsIt) {
    winWithMoney(125);
    const std::string shot = screenshot("level_complete");
    EXPECT_EQ(ui().levelCollectedMoneyText->text, "125");
    // The numbers are half the reference size: this banner is 310 x 55 here, so 620 x 110 in the
    // layout, centred on x = 180.
    expectRect(rectOf("Canvas/Hud/LevelCompletePanel/Banner"), {25, 512.5f}, {335, 567.5f});
    expectRect(rectOf("Canvas/Hud/LevelCompletePanel/Total"), {70, 431}, {290, 489});
    expectRect(rectOf("Canvas/Hud/LevelCompletePanel/Total/Amount"), {129, 436}, {279, 484});
    expectRect(rectOf(ui().Incrementals), {5, 210}, {355, 360});
    expectRect(rectOf(ui().cntIncButton), {85, 97.5f}, {275, 152.5f});
    expectRect(rectOf("Canvas/Hud/LevelCompletePanel/Replay"), {15, 35}, {100, 75});
    expectRect(rectOf("Canvas/Hud/LevelCompletePanel/Home"), {260, 35}, {345, 75});
    // Points are taken a few pixels inside an edge at mid-height: the banner starts at x = 25 and
    // spans y 512.5 to 567.5, which gives (32, 540).
    EXPECT_TRUE(near(pixelAt(shot, {32, 540}), kBannerOrange));
    EXPECT_TRUE(near(pixelAt(shot, {92, 125}), kButtonGreen));
    // Lies between the right edge of the amount's box (279) and that of the total (290), so no
    // digit can cover it.
    const Rgb panel = pixelAt(shot, {286, 460});
    EXPECT_LT(panel[0] + panel[1] + panel[2], 200) << "the total's dark panel";
}

// A run that breaks the first row of the finish road and crashes 113.7 units past the level end,
// against a saved best below and above that.
TEST_F(ResultScreensWindowTest, LevelCompletePanelShowsTheFinishRoadsDistanceWallsAndANewBest) {
    const struct {
        const char* name;
        float savedBest;
        const char* best;
        bool newBest;
    } cases[] = {{"new_best", 50.0f, "113", true}, {"short_of_best", 500.0f, "500", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the scene is loaded again, so the new run finds it whenever it reads it,
        // and it replaces what the previous case left.
        engine.settings().setFloat("HighScoreZ", c.savedBest);
        engine.loadScene("Game");
        frames(1);
        press("Start");
        frames(30);
        std::vector<game::FinWall*> walls;
        engine.world().findObjectsOfType(walls);
        int firstRow = 0;
        for (game::FinWall* wall : walls) {
            if (wall->row != 0) continue;
            wall->Hit(1.0e6f, game::OrbTypes::Bullet);
            ++firstRow;
        }
        // With no wall in the first row, the count compared below would be zero and prove nothing.
        ASSERT_GT(firstRow, 0);
        game::EX_GameManager& game = *game::EX_GameManager::Instance();
        game::PlayerController& kart = *game.player;
        const float endZ = game.levelEnd->transform().position().z;
        // No frame runs between this move and FinishRun(), so the kart cannot drive on and change
        // the distance.
        kart.transform().setPosition({0.0f, 1.0f, endZ + 113.7f});
        kart.FinishRun();
        frames(60 * 2 + 70);  // the win comes 2 s after the crash, then the panel settles
        const std::string shot = screenshot(c.name);
        ASSERT_TRUE(ui().levelCompletePanel->activeInHierarchy());
        // The fraction is dropped: 113.7 shows as 113, where rounding would give 114.
        EXPECT_EQ(ui().levelDistanceText->text, "113");
        EXPECT_EQ(ui().levelWallsText->text, std::to_string(firstRow));
        EXPECT_EQ(ui().levelBestText->text, c.best);
        EXPECT_EQ(ui().newBestMark->activeInHierarchy(), c.newBest);
        const Rect mark = rectOf(ui().newBestMark);
        const Rect result = rectOf("Canvas/Hud/LevelCompletePanel/Result");
        EXPECT_GT(result.min.y, rectOf(ui().Incrementals).max.y)
            << "the result sits above the strip";
        EXPECT_LT(result.max.y, rectOf("Canvas/Hud/LevelCompletePanel/Total").min.y)
            << "and below the money total";
        EXPECT_GE(mark.min.y, rectOf("Canvas/Hud/LevelCompletePanel/Result/Best/Caption").max.y)
            << "the mark leaves the BEST caption readable";
        // Sampled in both cases: where the best is not beaten, the same spot must not be yellow.
        const Rgb badge = pixelAt(shot, {mark.min.x + 4, 0.5f * (mark.min.y + mark.max.y)});
        EXPECT_EQ(near(badge, kMarkYellow), c.newBest) << "the NEW BEST mark on the panel";
        const Rgb panel = pixelAt(shot, {result.min.x + 6, result.min.y + 6});
        EXPECT_LT(panel[0] + panel[1] + panel[2], 200) << "the result's dark panel";
    }
}

TEST_F(ResultScreensWindowTest, LongMoneyTextsShrinkToStayInsideTheirBoxesClearOfTheCoins) {
    winWithMoney(0);
    const struct {
        engine::Label* label;
        const char* coin;
        const char* text;
    } cases[] = {{ui().levelCollectedMoneyText.get(), "Canvas/Hud/LevelCompletePanel/Total/Coin",
                  "123456789"},
                 {game::EX_CurrencyManager::Instance()->MoneyText.get(),
                  "Canvas/MoneySlider/MoneyPanel/Coin", "123.46M"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_NE(c.label, nullptr);
        c.label->text = c.text;
        // Called for its drawing: the draw list read below then holds the new text. The path is
        // not needed.
        screenshot("long_money");
        const Rect box = c.label->getComponent<engine::UiRect>()->screenRect();
        EXPECT_LE(rectOf(c.coin).max.x, box.min.x) << "the box itself is clear of the coin";
        int glyphs = 0;
        for (const engine::ScreenQuad& quad : painter().drawList().quads) {
            // Quads are matched to the label by exact colour and then by height, so another text
            // of the same colour in the same band would be counted too.
            if (quad.color != c.label->color) continue;
            if (quad.min.y > box.max.y || quad.max.y < box.min.y) continue;  // another label
            ++glyphs;
            EXPECT_GE(quad.min.x, box.min.x - 0.5f);
            EXPECT_LE(quad.max.x, box.max.x + 0.5f);
            EXPECT_GE(quad.min.y, box.min.y - 0.5f);
            EXPECT_LE(quad.max.y, box.max.y + 0.5f);
        }
        // One quad per character, 9 for "123456789" and 7 for "123.46M". This also fails when no
        // quad matched and the bounds checks never ran.
        EXPECT_EQ(glyphs, static_cast<int>(std::string(c.text).size()));
    }
}

TEST_F(ResultScreensWindowTest, RewardScreenOffersNextWhereContinueWas) {
    winWithMoney(40);
    press("Continue");
    frames(70);
    const std::string shot = screenshot("reward");
    ASSERT_TRUE(ui().nextLevelButton->activeInHierarchy());
    EXPECT_FALSE(ui().cntIncButton->activeSelf());
    expectRect(rectOf(ui().nextLevelButton), {85, 97.5f}, {275, 152.5f});
    EXPECT_GT(rectOf(ui().Incrementals).min.x, kWidth) << "the strip has left to the right";
    // This point lies where the strip stood on the previous screen (y 210 to 360), so the star
    // shows here once the strip has gone.
    EXPECT_TRUE(near(pixelAt(shot, {180, 310}), kStarYellow));
    EXPECT_TRUE(near(pixelAt(shot, {92, 125}), kButtonGreen));
    EXPECT_TRUE(near(pixelAt(shot, {32, 540}), kBannerOrange)) << "the banner stays";
}

TEST_F(ResultScreensWindowTest, GameOverAndReviveCountdownPanelsSitWhereTheirLayoutsPutThem) {
    press("Start");
    frames(30);
    game::EX_GameManager::Instance()->Lose();
    frames(2);
    std::string shot = screenshot("game_over");
    expectRect(rectOf("Canvas/Hud/GameOverPanel/Banner"), {25, 492.5f}, {335, 547.5f});
    expectRect(rectOf("Canvas/Hud/GameOverPanel/Replay"), {85, 97.5f}, {275, 152.5f});
    expectRect(rectOf("Canvas/Hud/GameOverPanel/Home"), {260, 35}, {345, 75});
    EXPECT_TRUE(near(pixelAt(shot, {32, 520}), {217, 38, 51}));
    EXPECT_TRUE(near(pixelAt(shot, {92, 125}), kButtonGreen));
    EXPECT_FALSE(ui().playUi->activeSelf());

    // The panels are swapped by hand, so one lost run serves for both.
    ui().gameOverPanel->setActive(false);
    ui().ShowRevivePanel();
    // A second and a half must leave the fill between the two points sampled below, y 300 and 400
    // in a ring from 285 to 415, so roughly 12% to 88% of its height. Changing the wait or the
    // countdown's length can break either check.
    frames(90);
    shot = screenshot("revive");
    expectRect(rectOf("Canvas/Hud/RevivePanel/Ring"), {115, 285}, {245, 415});
    expectRect(rectOf("Canvas/Hud/RevivePanel/Revive"), {90, 194}, {270, 246});
    expectRect(rectOf("Canvas/Hud/RevivePanel/Skip"), {125, 137}, {235, 173});
    EXPECT_TRUE(near(pixelAt(shot, {96, 220}), kButtonGreen));
    EXPECT_TRUE(near(pixelAt(shot, {180, 300}), {51, 217, 102}))
        << "the countdown fills from below";
    EXPECT_FALSE(near(pixelAt(shot, {180, 400}), {51, 217, 102})) << "but is not full yet";
}

}  // namespace

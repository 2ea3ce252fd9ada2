#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/XvfbDisplay.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/UiRect.h"
#include "game/economy/ShopFixture.h"
#include "support/Picture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::near;
using testing_support::Picture;
using testing_support::Rgb;

// The game window's size and the frames after which it takes its picture (the row has slid in).
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kFrames = 60;
const char* const kUpgrades[] = {"KartUp", "Rate", "Bullet", "Income"};

Rgb rgbOf(const engine::Color& c) {
    return {static_cast<int>(c.x * 255.0f + 0.5f), static_cast<int>(c.y * 255.0f + 0.5f),
            static_cast<int>(c.z * 255.0f + 0.5f)};
}

// The start screen as the game draws it in a window, beside the same scene laid out in this
// process on a screen of the window's size.
class ShopScreenshotTest : public testing_support::ShopFixture {
protected:
    void SetUp() override {
        engine.input().setScreenSize(kWidth, kHeight);
        saved().setFloat("Currency", 1000);
        open();
        frames(kFrames);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the game in a window; every upgrade is affordable, so no overlay dims a card.
    bool takeScreenshot() {
        fs::create_directories(dir_);
        const std::string command = std::string(ORBKART_BINARY) + " --screenshot " +
                                    shot_.string() + " --frames " + std::to_string(kFrames) +
                                    " --save " + (dir_ / "settings.db").string() +
                                    " --set float:Currency=1000 --seed 5 >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
    engine::Rect rectOf(const std::string& path) {
        const auto* rect = object(path).getComponent<engine::UiRect>();
        EXPECT_NE(rect, nullptr) << path;
        return rect ? rect->screenRect() : engine::Rect{};
    }

    engine::testing::XvfbDisplay display;
    const fs::path dir_ =
        fs::temp_directory_path() / ("orbkart-shop-shot-" + std::to_string(::getpid()));
    const fs::path shot_ = dir_ / "start.png";
};

TEST_F(ShopScreenshotTest, StartScreenShowsTheFourCardsWhereTheLayoutPutsThem) {
    ASSERT_TRUE(display.available()) << display.error();
    ASSERT_TRUE(takeScreenshot());
    const Picture picture(shot_.string());
    ASSERT_EQ(picture.width(), kWidth) << shot_;
    ASSERT_EQ(picture.height(), kHeight);
    const engine::Rect start = rectOf("Canvas/Start");
    float previousRight = 0.0f;
    for (const char* id : kUpgrades) {
        SCOPED_TRACE(id);
        const std::string card = std::string("Canvas/Shop/Row/") + id + "Card";
        const engine::Rect rect = rectOf(card);
        EXPECT_GT(rect.min.y, start.max.y) << "the card sits above the start button";
        EXPECT_GE(rect.min.x, previousRight) << "cards stand side by side in list order";
        EXPECT_LE(rect.max.x, static_cast<float>(kWidth));
        previousRight = rect.max.x;
        const auto* face = object(card + "/Buy:" + id).getComponent<engine::Image>();
        ASSERT_NE(face, nullptr);
        const Rgb colour = rgbOf(face->color);
        // Left of the captions, half-way up: plain card face.
        const engine::Vec2 inside{rect.min.x + 0.1f * rect.size().x,
                                  rect.min.y + 0.55f * rect.size().y};
        EXPECT_TRUE(near(picture.at(inside), colour, 12)) << "inside the card";
        const engine::Vec2 below{inside.x, rect.min.y - 4.0f};
        EXPECT_FALSE(near(picture.at(below), colour, 40)) << "just below the card";
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/AppIdentity.h"
#include "app/AutoPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/Label.h"
#include "engine/render/ui/UiInput.h"
#include "engine/render/ui/UiLayout.h"
#include "engine/render/ui/UiPainter.h"
#include "engine/render/ui/UiRect.h"
#include "game/combat/GateBehaviour.h"
#include "game/core/EX_GameManager.h"
#include "game/economy/ShopFixture.h"
#include "game/player/EX_CameraManager.h"
#include "game/services/ParticleManager.h"

namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

struct Screen {
    const char* name;
    int width;
    int height;
};
void PrintTo(const Screen& screen, std::ostream* os) {
    *os << screen.name << " (" << screen.width << "x" << screen.height << ")";
}
// A 9:16 phone and a taller 9:19.5 one.
const Screen kScreens[] = {{"9x16", 720, 1280}, {"9x19_5", 720, 1560}};

// The road's top.
constexpr float kRoadTop = 0.1f;

bool overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The shipped game scene laid out headless on a phone screen, its interface painted as a window
// paints it.
class ShippedLayoutTest : public testing_support::ShopFixture,
                          public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override { engine.input().setScreenSize(GetParam().width, GetParam().height); }

    void load() {
        engine.loadScene("Game");
        frames(1);
    }
    Rect rectOf(const std::string& path) {
        const auto* rect = object(path).getComponent<engine::UiRect>();
        EXPECT_NE(rect, nullptr) << path;
        return rect ? rect->screenRect() : Rect{};
    }
    Vec2 screenSize() const { return Vec2(GetParam().width, GetParam().height); }
    // A press and release at a screen point, through the interface's own pointer handling.
    void tapAt(Vec2 point) {
        input.once = [point](engine::Input& in) { in.pressPointer(point); };
        frames(1);
        input.once = [](engine::Input& in) { in.releasePointer(); };
        frames(1);
    }

    engine::UiPainter painter{app::kRegularFont, app::kBoldFont};
};

// The "TAP TO PLAY" label, from its first frame on and through the cards' slide: nothing the
// interface paints after its letters lands on them.
TEST_P(ShippedLayoutTest, TapToPlayIsNeverCoveredFromTheFirstFrame) {
    load();
    engine::Label& caption = label("Canvas/Start/Label");
    // A colour nothing else paints, to tell the caption's letters in the draw list.
    caption.color = {0.11f, 0.77f, 0.33f, 1.0f};
    for (int frame = 1; frame <= 40; ++frame) {
        SCOPED_TRACE(frame);
        const std::vector<engine::ScreenQuad>& quads = painter.paint().quads;
        std::size_t last = quads.size();
        Rect letters{Vec2(1e9f), Vec2(-1e9f)};
        for (std::size_t i = 0; i < quads.size(); ++i) {
            if (quads[i].color != caption.color) continue;
            last = i;
            letters.min = glm::min(letters.min, quads[i].min);
            letters.max = glm::max(letters.max, quads[i].max);
        }
        ASSERT_LT(last, quads.size()) << "the caption is painted";
        for (std::size_t i = last + 1; i < quads.size(); ++i) {
            if (quads[i].color.w <= 0.0f) continue;
            EXPECT_FALSE(overlap(Rect{quads[i].min, quads[i].max}, letters))
                << "quad " << i << " at " << quads[i].min.x << ", " << quads[i].min.y
                << " covers the caption";
        }
        frames(1);
    }
}

// Once the cards have slid in, the drag hint stands clear above them, on any phone's height.
TEST_P(ShippedLayoutTest, TheDragHintStandsClearAboveTheCards) {
    load();
    seconds(0.5f);
    const Rect hint = rectOf("Canvas/Hud/PlayUi/Hint");
    for (const char* card : {"KartUpCard", "RateCard", "BulletCard", "IncomeCard"}) {
        const Rect rect = rectOf(std::string("Canvas/Shop/Row/") + card);
        EXPECT_GE(hint.min.y, rect.max.y) << card;
    }
}

// The XP bar stands left of every lane the kart can drive in, on the start screen and in the run's
// view: wherever the kart's leftmost line passes behind the bar's height, it is to the bar's right.
TEST_P(ShippedLayoutTest, TheXPBarLeavesTheKartsLanesInViewOnTheStartScreenAndInTheRun) {
    load();
    const auto barClearOfTheLane = [this](const char* view) {
        SCOPED_TRACE(view);
        const Rect bar = rectOf("Canvas/Hud/PlayUi/KartBar");
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const float kartZ = kart().transform().position().z;
        int behindTheBar = 0;
        for (float z = kartZ; z < kartZ + 120.0f; z += 0.5f) {
            const Vec3 line =
                camera->worldToScreenPoint({-kart().clampValue, kRoadTop, z}, screenSize());
            if (line.z <= camera->nearClip || line.y < bar.min.y || line.y > bar.max.y) continue;
            ++behindTheBar;
            EXPECT_GT(line.x, bar.max.x) << "the kart's leftmost line at z " << z;
        }
        EXPECT_GT(behindTheBar, 0) << "the lane passes behind the bar's height";
    };
    barClearOfTheLane("start screen");
    ASSERT_TRUE(press("Start"));
    seconds(2.0f);
    barClearOfTheLane("run");
}

// A drag that begins on the road starts the run as a tap on the start control does; one that
// begins on a card does not.
TEST_P(ShippedLayoutTest, ADragOnTheRoadStartsTheRunAndADragOnACardDoesNot) {
    load();
    seconds(0.5f);
    using State = game::EX_GameManager::STATE;
    const auto drag = [this](Vec2 from) {
        input.once = [from](engine::Input& in) { in.pressPointer(from); };
        frames(1);
        input.once = [](engine::Input& in) { in.movePointer({-14, 0}); };
        frames(1);
        input.once = [](engine::Input& in) { in.releasePointer(); };
        frames(1);
    };
    const Rect card = rectOf("Canvas/Shop/Row/RateCard");
    drag(0.5f * (card.min + card.max));
    EXPECT_EQ(game::EX_GameManager::Instance()->state, State::Pause) << "a drag on a card";
    drag({0.5f * screenSize().x, 0.55f * screenSize().y});
    EXPECT_EQ(game::EX_GameManager::Instance()->state, State::Play) << "a drag on the road";
    EXPECT_FALSE(object("Canvas/Start").activeSelf()) << "the start control went as for a tap";
}

// The open cheat panel is painted over everything else on the screen and takes every tap, on the
// start screen and on the level-complete screen alike.
TEST_P(ShippedLayoutTest, TheOpenCheatPanelIsPaintedOverEverythingAndTakesEveryTap) {
    load();
    engine::GameObject& panel = object("Canvas/CheatPanel");
    const auto panelOnTop = [&](const char* screen) {
        SCOPED_TRACE(screen);
        tapKey(engine::Key::C);
        ASSERT_TRUE(panel.activeSelf());
        // Time stands still, so the screen without the panel is the same picture underneath.
        panel.setActive(false);
        const std::vector<engine::ScreenQuad> under = painter.paint().quads;
        panel.setActive(true);
        const std::vector<engine::ScreenQuad>& with = painter.paint().quads;
        ASSERT_GT(with.size(), under.size());
        for (std::size_t i = 0; i < under.size(); ++i) {
            ASSERT_EQ(with[i].min, under[i].min) << "quad " << i << " is painted after the panel";
            ASSERT_EQ(with[i].color, under[i].color) << "quad " << i;
        }
        for (float y = 5.0f; y < screenSize().y; y += 60.0f) {
            for (float x = 5.0f; x < screenSize().x; x += 60.0f) {
                const engine::GameObject* target = engine::UiInput::targetAt({x, y});
                ASSERT_NE(target, nullptr) << x << ", " << y;
                EXPECT_TRUE(target->transform().isChildOf(panel.transform()))
                    << target->name() << " takes the tap at " << x << ", " << y;
            }
        }
        for (const char* control : {"CheatAddMoney", "CheatNext", "CheatPrev", "CheatSpeed",
                                    "CheatAds", "CheatReset", "CheatClose"}) {
            const Rect rect = rectOf(std::string("Canvas/CheatPanel/") + control);
            const engine::Button* button = engine::UiInput::buttonAt(0.5f * (rect.min + rect.max));
            ASSERT_NE(button, nullptr) << control;
            EXPECT_EQ(button->gameObject().name(), control);
        }
    };
    panelOnTop("start screen");
    ASSERT_TRUE(press("CheatClose"));
    ASSERT_TRUE(press("Start"));
    seconds(1.0f);
    game::EX_GameManager::Instance()->Win();
    seconds(0.2f);
    panelOnTop("level complete");
}

// The panel's key pressed on the level-complete screen freezes the game behind it; closing it
// with a tap lets the screen go on to its Continue button.
TEST_P(ShippedLayoutTest, ClosingTheCheatPanelOverTheLevelCompleteScreenBringsContinue) {
    load();
    ASSERT_TRUE(press("Start"));
    seconds(1.0f);
    game::EX_GameManager::Instance()->Win();
    frames(2);
    tapKey(engine::Key::C);
    seconds(2.0f);
    engine::GameObject& proceed = object("Canvas/Hud/LevelCompletePanel/Continue");
    EXPECT_FALSE(proceed.activeSelf()) << "the game stands still behind the panel";
    const Rect close = rectOf("Canvas/CheatPanel/CheatClose");
    tapAt(0.5f * (close.min + close.max));
    EXPECT_FALSE(object("Canvas/CheatPanel").activeSelf()) << "the tap reached CLOSE";
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    seconds(1.1f);
    EXPECT_TRUE(proceed.activeSelf());
}

// A hit's number shows over the number of the gate it hit, wherever the two overlap.
TEST_P(ShippedLayoutTest, AHitNumberIsPaintedOverTheLabelOfWhatItHit) {
    load();
    ASSERT_TRUE(press("Start"));
    seconds(1.0f);
    std::vector<game::GateBehaviour*> gates;
    engine.world().findObjectsOfType(gates);
    const game::GateBehaviour* ahead = nullptr;
    for (const game::GateBehaviour* gate : gates) {
        const float z = gate->transform().position().z;
        if (z > kart().transform().position().z && (!ahead || z < ahead->transform().position().z))
            ahead = gate;
    }
    ASSERT_NE(ahead, nullptr) << "a gate ahead";
    std::vector<engine::Label*> gateLabels;
    ahead->gameObject().getComponentsInChildren(gateLabels);
    ASSERT_FALSE(gateLabels.empty()) << "the gate shows its number";
    // Colours nothing else paints, to tell the two apart in the draw list.
    const engine::Color gateColour{0.21f, 0.43f, 0.65f, 1.0f};
    const engine::Color hitColour{0.87f, 0.09f, 0.31f, 1.0f};
    for (engine::Label* label : gateLabels) label->color = gateColour;
    game::ParticleManager::Instance()->ShowNumber(7, gateLabels.front()->transform().position(),
                                                  hitColour);
    frames(10);  // it has popped to full size
    const std::vector<engine::ScreenQuad>& quads = painter.paint().quads;
    std::size_t lastOfGate = 0;
    std::size_t firstOfHit = quads.size();
    for (std::size_t i = 0; i < quads.size(); ++i) {
        if (quads[i].color == gateColour) lastOfGate = i;
        if (quads[i].color == hitColour && firstOfHit == quads.size()) firstOfHit = i;
    }
    ASSERT_GT(lastOfGate, 0u) << "the gate's number is painted";
    ASSERT_LT(firstOfHit, quads.size()) << "the hit's number is painted";
    EXPECT_GT(firstOfHit, lastOfGate);
}

// The shop's captions read at phone size on their solid cards, before the run and on the
// level-complete panel's strip.
TEST_P(ShippedLayoutTest, ShopCaptionsStandAtLeast22ReferencePixelsOnTheirCards) {
    load();
    const auto captionsReadable = [this](const char* screen) {
        SCOPED_TRACE(screen);
        for (const char* id : {"KartUp", "Rate", "Bullet", "Income"}) {
            const std::string button = std::string("Buy:") + id;
            const engine::GameObject* face = engine.world().find(button);
            ASSERT_NE(face, nullptr) << button;
            const auto* backing = face->getComponent<engine::Image>();
            ASSERT_NE(backing, nullptr);
            EXPECT_GE(backing->color.w, 0.9f) << button << " is a solid card";
            for (const char* part : {"Title", "Level", "Cost"}) {
                const engine::Transform* caption = face->transform().find(part);
                ASSERT_NE(caption, nullptr) << part;
                const auto* text = caption->gameObject().getComponent<engine::Label>();
                const float pixels = text->fontSize *
                                     engine::UiLayout::of(caption->gameObject()).scale.y * 720.0f /
                                     screenSize().x;
                EXPECT_GE(pixels, 22.0f) << button << "/" << part;
            }
        }
    };
    seconds(0.5f);
    captionsReadable("start screen");
    ASSERT_TRUE(press("Start"));
    seconds(1.0f);
    game::EX_GameManager::Instance()->Win();
    seconds(1.0f);
    captionsReadable("level complete");
}

// The texts that answer a hit or a pickup during the run, as an autoplayed first level shows
// them in the run's view: the digits of each (about three quarters of the font's size) at the
// largest it grows to, in reference pixels of the 720-wide interface, and its outline.
struct ShownText {
    std::string object;
    std::string text;
    float digitPixels;
    float outline;
};

TEST_P(ShippedLayoutTest, HitNumbersAndFloatingTextsReadAtPhoneSizeThroughTheRun) {
    constexpr float kDigitsPerFontSize = 0.73f;
    load();
    app::AutoPlayer autoplay;
    engine.setInputSource(&autoplay);
    // The texts on screen now, by label, with the largest size each has shown so far.
    std::map<const engine::Label*, ShownText> live;
    std::vector<ShownText> shown;
    const auto measure = [&] {
        const engine::Camera* camera = engine::Camera::main();
        const auto* rig = game::EX_CameraManager::Instance();
        using View = game::EX_CameraManager::CameraState;
        const bool runView =
            camera && rig &&
            (rig->currentCameraState == View::Run || rig->currentCameraState == View::Boost);
        std::vector<engine::Label*> labels;
        engine.world().findObjectsOfType(labels);
        std::map<const engine::Label*, ShownText> now;
        for (const engine::Label* label : labels) {
            const std::string& name = label->gameObject().name();
            if (!runView || (name != "DamageText" && name != "FloatingText")) continue;
            if (label->color.w <= 0.0f || label->text.empty()) continue;
            const float pixels =
                engine::UiPainter::worldLabelPixelSize(*label, *camera, screenSize()) * 720.0f /
                screenSize().x;
            ShownText text{name, label->text, pixels * kDigitsPerFontSize, label->outlineWidth};
            if (const auto was = live.find(label);
                was != live.end() && was->second.text == text.text)
                text.digitPixels = std::max(text.digitPixels, was->second.digitPixels);
            now[label] = text;
        }
        for (const auto& [label, text] : live) {
            const auto still = now.find(label);
            if (still == now.end() || still->second.text != text.text) shown.push_back(text);
        }
        live = std::move(now);
    };
    using State = game::EX_GameManager::STATE;
    for (int frame = 0; frame < 60 * 70 && game::EX_GameManager::Instance()->state != State::Win;
         ++frame) {
        frames(1);
        measure();
    }
    engine.setInputSource(&input);
    const struct {
        const char* object;
        float leastDigits;
    } kinds[] = {{"DamageText", 28.0f}, {"FloatingText", 22.0f}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.object);
        int seen = 0;
        for (const ShownText& text : shown) {
            if (text.object != kind.object) continue;
            ++seen;
            EXPECT_GE(text.digitPixels, kind.leastDigits) << "\"" << text.text << "\"";
            EXPECT_GT(text.outline, 0.0f) << "\"" << text.text << "\" has no outline";
            if (HasFailure()) return;  // one text tells the fault
        }
        EXPECT_GT(seen, 0) << "the run showed none";
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, ShippedLayoutTest, ::testing::ValuesIn(kScreens),
                         [](const auto& screen) { return std::string(screen.param.name); });

}  // namespace

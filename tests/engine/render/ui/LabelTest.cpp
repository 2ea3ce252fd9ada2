/*
 * Checks the screen quads that UiPainter produces from Label components, first for labels on a
 * canvas and then for labels placed in the world before a camera. A test builds labels in the
 * fixture's world, calls paint() and compares the number, order, colour, texture or geometry of
 * the quads. Painting covers the labels present in the world, so loops that reuse one fixture
 * destroy their label before the next case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/AppIdentity.h"
#include "engine/render/Camera.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/Label.h"
#include "engine/render/ui/UiFixture.h"
#include "engine/render/ui/UiPainter.h"
#include "engine/services/Log.h"

namespace uitest {
namespace {

using engine::Label;
using engine::ScreenQuad;
using engine::TextAlignment;
using engine::UiPainter;

// The smallest box around all quads. It starts from the first quad, not from zero, so the screen
// origin is not pulled in; at(0) throws on an empty list. Only min and max are read, so a quad's
// angle has no effect on the result.
Rect bounds(const std::vector<ScreenQuad>& quads) {
    Rect r{quads.at(0).min, quads.at(0).max};
    for (const ScreenQuad& q : quads) r = {glm::min(r.min, q.min), glm::max(r.max, q.max)};
    return r;
}

class LabelTest : public UiFixture {
protected:
    // Built on first use and then shared by the tests of both fixtures, because the constructor
    // opens the font files.
    static UiPainter& painter() {
        static UiPainter shared{app::kRegularFont, app::kBoldFont};
        return shared;
    }
    const std::vector<ScreenQuad>& paint() { return painter().paint().quads; }

    // A label in a 600 x 200 box whose left edge is at x = 240 and centre at (540, 960).
    Label& label(const std::string& text, TextAlignment alignment = TextAlignment::Center) {
        Label& l = widget("Text", {600, 200}).addComponent<Label>();
        l.text = text;
        l.alignment = alignment;
        l.fontSize = 50.0f;
        return l;
    }
};

TEST_F(LabelTest, EachVisibleCharacterIsAGlyphAndWidthGrowsWithCharacters) {
    Label& l = label("A");
    float lastWidth = 0.0f;
    for (const char* text : {"A", "AB", "ABC", "AB CD"}) {
        SCOPED_TRACE(text);
        l.text = text;
        const auto& quads = paint();
        // A space makes no quad but still moves the pen: "AB CD" gives four quads and yet must
        // come out wider than "ABC".
        const auto visible =
            std::count_if(l.text.begin(), l.text.end(), [](char c) { return c != ' '; });
        ASSERT_EQ(quads.size(), static_cast<std::size_t>(visible));
        const float width = bounds(quads).size().x;
        EXPECT_GT(width, lastWidth);
        lastWidth = width;
        EXPECT_EQ(quads[0].texture, UiPainter::kRegularTexture);
    }
}

TEST_F(LabelTest, AlignsEachLineInsideItsBox) {
    const struct {
        TextAlignment alignment;
        float (*edge)(const Rect&);
        // The box is 600 wide around x = 540, so its edges are 540 - 300 = 240 and 540 + 300 =
        // 840.
        float expected;
    } cases[] = {{TextAlignment::Left, [](const Rect& r) { return r.min.x; }, 240},
                 {TextAlignment::Center, [](const Rect& r) { return r.center().x; }, 540},
                 {TextAlignment::Right, [](const Rect& r) { return r.max.x; }, 840}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        Label& l = label("HH", c.alignment);
        const Rect r = bounds(paint());
        // Glyphs sit a few pixels inside the pen's span (side bearings).
        EXPECT_NEAR(c.edge(r), c.expected, 6.0f);
        EXPECT_NEAR(r.center().y, 960.0f, 6.0f);  // capitals sit about the box's middle
        // The label has to be gone before the next case, or its glyphs would widen the bounds
        // measured there.
        engine.world().destroy(l.gameObject());
        engine.world().flushDestroys();
    }
}

TEST_F(LabelTest, SecondLineSitsBelowTheFirst) {
    label("H\nH");
    const auto& quads = paint();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(quads[0].min.x, quads[1].min.x, 1e-3f);
    // Screen y grows upwards here: the top of the second line must be under the bottom of the
    // first.
    EXPECT_LT(quads[1].max.y, quads[0].min.y);
}

TEST_F(LabelTest, SizeFollowsFontSizeAndCanvasScale) {
    Label& l = label("H");
    const float height = bounds(paint()).size().y;
    l.fontSize = 100.0f;
    EXPECT_NEAR(bounds(paint()).size().y, 2.0f * height, 1.0f);
    // Half the 1080 x 1920 screen in both directions halves the canvas scale, which cancels the
    // doubled font size and brings back the first height.
    setScreen(540, 960);
    EXPECT_NEAR(bounds(paint()).size().y, height, 1.0f);
}

TEST_F(LabelTest, ColourTagsColourWhatTheyHoldAndTakeNoRoom) {
    Label& l = label("HH");
    l.color = {1, 1, 1, 0.5f};
    const float plainWidth = bounds(paint()).size().x;
    l.richText = true;
    l.text = "<color=#FF0000>H</color>H";
    // A copy, not a reference, since the variable is assigned again below.
    auto quads = paint();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].color, engine::Color(1, 0, 0, 0.5f)) << "the label's alpha still fades it";
    EXPECT_EQ(quads[1].color, engine::Color(1, 1, 1, 0.5f)) << "the closing tag goes back";
    EXPECT_NEAR(bounds(quads).size().x, plainWidth, 1e-3f);
    l.text = "<color=#00FF0080>H";
    quads = paint();
    ASSERT_EQ(quads.size(), 1u);
    // The tag's alpha multiplies the label's: 0x80 is 128/255, about 0.502, and times 0.5 gives
    // about 0.251. The tag is never closed, so it holds to the end of the text.
    EXPECT_NEAR(quads[0].color.w, 0.25f, 1e-3f);
}

TEST_F(LabelTest, WhatIsNotAColourTagIsText) {
    const struct {
        const char* text;
        bool richText;
        // A rejected tag is drawn letter by letter, so the count is that of the visible characters
        // in the whole string: "<color=#FF00>H" has 14, and "1 < 2" has 3 without its spaces.
        std::size_t glyphs;
    } cases[] = {{"<color=#FF0000>H", false, 16}, {"<color=#FF00>H", true, 14},
                 {"<color=#GG0000>H", true, 16},  {"<color=#FF0000H", true, 15},
                 {"<b>H</b>", true, 8},           {"1 < 2", true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Label& l = label(c.text);
        l.richText = c.richText;
        EXPECT_EQ(paint().size(), c.glyphs);
        engine.world().destroy(l.gameObject());
        engine.world().flushDestroys();
    }
}

TEST_F(LabelTest, ShrinkToFitKeepsLongTextInsideItsBoxAndShortTextAtItsSize) {
    Label& l = label("7");
    l.fontSize = 200.0f;
    l.shrinkToFit = true;
    const float fullHeight = bounds(paint()).size().y;
    // Nine digits at size 200 are wider than the 600 box, as the last check of this test shows, so
    // here the width forces the shrinking.
    l.text = "123456789";
    const Rect r = bounds(paint());
    EXPECT_GE(r.min.x, 240.0f - 1e-3f);
    EXPECT_LE(r.max.x, 840.0f + 1e-3f);
    EXPECT_LT(r.size().y, fullHeight * 0.8f) << "it had to shrink";
    // Three short lines are limited by height instead. The box is 200 high around y = 960, hence
    // the range 860 to 1060.
    l.text = "12\n34\n56";
    const Rect tall = bounds(paint());
    EXPECT_GE(tall.min.y, 860.0f - 1e-3f);
    EXPECT_LE(tall.max.y, 1060.0f + 1e-3f);
    l.shrinkToFit = false;
    l.text = "123456789";
    EXPECT_GT(bounds(paint()).size().x, 600.0f) << "without it the text runs over";
}

TEST_F(LabelTest, OutlineIsDrawnUnderEveryGlyphInItsColour) {
    Label& l = label("HI");
    l.outlineWidth = 4.0f;
    l.outlineColor = {0, 0, 0, 1};
    const auto& quads = paint();
    ASSERT_EQ(quads.size(), 18u) << "eight rim copies of each glyph, then the glyphs";
    // Two glyphs with eight copies each fill indices 0 to 15. All copies come before both glyphs,
    // so the rim of one letter cannot cover its neighbour.
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(quads[i].color, engine::Color(0, 0, 0, 1));
    EXPECT_EQ(quads[16].color, engine::Color(1.0f));
    EXPECT_EQ(quads[17].color, engine::Color(1.0f));
    const Rect rim = bounds(std::vector<ScreenQuad>(quads.begin(), quads.begin() + 16));
    const Rect glyphs = bounds(std::vector<ScreenQuad>(quads.begin() + 16, quads.end()));
    // The canvas scale is 1 at this screen size, so an outline width of 4 reaches 4 pixels past
    // the glyphs.
    EXPECT_NEAR(rim.min.x, glyphs.min.x - 4.0f, 1e-3f);
    EXPECT_NEAR(rim.max.y, glyphs.max.y + 4.0f, 1e-3f);
    l.outlineColor.w = 0.0f;
    EXPECT_EQ(paint().size(), 2u) << "a clear rim is not drawn";
}

TEST_F(LabelTest, EmptyOrFadedTextDrawsNothing) {
    Label& l = label("");
    EXPECT_TRUE(paint().empty());
    l.text = "Go";
    l.color.w = 0.0f;
    EXPECT_TRUE(paint().empty());
}

TEST_F(LabelTest, CharacterOutsideAsciiShowsOneBoxAndBoldUsesItsOwnFace) {
    Label& l = label("\xc3\xa9");  // one accented letter, two bytes
    l.bold = true;
    const auto& quads = paint();
    // The two bytes are one UTF-8 character; reading the text byte by byte would give two quads.
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, UiPainter::kBoldTexture);
}

TEST_F(LabelTest, MissingFontLogsAndDrawsNoTextButKeepsImages) {
    // The recorder must exist before the painter, whose constructor logs the error. A local
    // painter is needed because the shared one already has its fonts.
    engine::LogRecorder log;
    UiPainter blind("/nonexistent/font.ttf", "/nonexistent/bold.ttf");
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "/nonexistent/font.ttf"));
    GameObject& box = widget("Box", {100, 100});
    box.addComponent<engine::Image>();
    box.addComponent<Label>().text = "Hello";
    // The one quad is the image; "Hello" would have added five.
    EXPECT_EQ(blind.paint().quads.size(), 1u);
}

// A camera at the origin looking along +z, and labels one world unit tall in front of it.
class WorldLabelTest : public LabelTest {
protected:
    // The object's name matters too: later tests look it up as "Camera" to turn it or destroy it.
    WorldLabelTest() {
        GameObject& cameraObject = engine.world().createObject("Camera");
        cameraObject.setTag("MainCamera");
        cameraObject.addComponent<engine::Camera>();
    }
    // There is no canvas above this object, so font size and outline width are in world units and
    // z is the distance from the camera.
    Label& floating(Vec3 position, float size = 1.0f) {
        GameObject& object = engine.world().createObject("Floating");
        object.transform().setPosition(position);
        Label& l = object.addComponent<Label>();
        l.text = "H";
        l.fontSize = size;
        return l;
    }
};

TEST_F(WorldLabelTest, ProjectsToTheScreenAndShrinksWithDistance) {
    Label& l = floating({0, 0, 10});
    const Rect near = bounds(paint());
    EXPECT_NEAR(near.center().x, 540.0f, 2.0f);
    EXPECT_NEAR(near.center().y, 960.0f, 10.0f);
    l.transform().setPosition({0, 0, 20});
    // Under perspective, twice the distance (10 to 20) halves the height on screen.
    EXPECT_NEAR(bounds(paint()).size().y, near.size().y * 0.5f, 1.0f);
}

// A label with a least screen size keeps it however far it goes, and grows with nearness past it.
TEST_F(WorldLabelTest, ALeastScreenSizeHoldsItsSizeFarAwayAndLetsItGrowNear) {
    Label& l = floating({0, 0, 10});
    const float nearHeight = bounds(paint()).size().y;
    l.transform().setPosition({0, 0, 40});
    const float farHeight = bounds(paint()).size().y;
    // 108 pixels of the 1080-wide screen: more than it shows at 40 units, less than at 10.
    l.minScreenSize = 0.1f;
    const float heldHeight = bounds(paint()).size().y;
    EXPECT_GT(heldHeight, 1.5f * farHeight) << "the floor lifts the far label";
    l.transform().setPosition({0, 0, 80});
    // Going from 40 to 80 units would halve the height without the floor.
    EXPECT_NEAR(bounds(paint()).size().y, heldHeight, 0.5f) << "and holds it further away";
    l.transform().setPosition({0, 0, 10});
    // minScreenSize is still set here, so it acts as a lower limit and not as a fixed size.
    EXPECT_NEAR(bounds(paint()).size().y, nearHeight, 0.5f) << "near, it is larger than the floor";
}

// World labels marked in front are painted after all the others, whatever their order of making.
TEST_F(WorldLabelTest, ALabelInFrontIsPaintedAfterTheOthers) {
    Label& number = floating({0, 0, 10});
    number.text = "7";
    number.color = {1, 0, 0, 1};
    // This label is made first and lies at the same depth as the other, so only the flag can put
    // it last.
    number.inFront = true;
    Label& target = floating({0, 0, 10});
    target.text = "ABC";
    target.color = {0, 0, 1, 1};
    const std::vector<ScreenQuad>& quads = paint();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads.back().color, number.color) << "the number comes last";
    EXPECT_EQ(quads.front().color, target.color);
}

// Flying texts are tilted on their object; every glyph and its outline turn with it about the
// label's point, as a counter-clockwise roll seen from the camera.
TEST_F(WorldLabelTest, RollOfItsObjectTurnsEveryQuadAboutTheLabelsPoint) {
    const struct {
        const char* what;
        float rollDegrees;
    } cases[] = {{"upright", 0.0f}, {"tilted left", 10.0f}, {"tilted right", -10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Label& l = floating({0, 0, 10});
        l.text = "HI";
        l.outlineWidth = 0.05f;
        l.transform().setLocalEulerAngles({0, 0, c.rollDegrees});
        const auto& quads = paint();
        ASSERT_FALSE(quads.empty());
        for (const engine::ScreenQuad& q : quads) {
            // Checked on rim copies as well as glyphs, because an outline that kept its own angle
            // would come apart from its letters.
            EXPECT_NEAR(q.angle, glm::radians(c.rollDegrees), 1e-3f);
            if (c.rollDegrees != 0.0f) {
                EXPECT_NEAR(q.pivot.x, 540.0f, 2.0f);
            }
        }
        // Glyphs follow their outlines, so the last quad is a glyph.
        const engine::ScreenQuad& glyph = quads.back();
        const Vec2 bottom = glyph.corner(false, false);
        const Vec2 top = glyph.corner(false, true);
        // A counter-clockwise roll moves the top of the left edge to the left, hence the minus
        // sign. At 10 degrees an edge 100 long has x = -17.4 and y = 98.5, and atan2(17.4, 98.5)
        // is 10 degrees again. This tests corner() itself, which the check of q.angle does not
        // reach.
        EXPECT_NEAR(std::atan2(-(top.x - bottom.x), top.y - bottom.y), glm::radians(c.rollDegrees),
                    1e-3f)
            << "the drawn corners lean with the roll";
        engine.world().destroy(l.gameObject());
        engine.world().flushDestroys();
    }
}

// Upright text stays upright anywhere on the screen of a camera that looks down at an angle.
TEST_F(WorldLabelTest, AnUprightLabelOffToTheSideOfATurnedCameraIsNotTilted) {
    // With the camera pitched down, perspective makes vertical lines away from the middle of the
    // screen lean. The angle must stay 0, so that lean may not pass into the text.
    engine.world().find("Camera")->transform().setLocalEulerAngles({40, 30, 0});
    floating({-6, -8, 6});
    const auto& quads = paint();
    // Without this the loop would pass on an empty list.
    ASSERT_FALSE(quads.empty());
    for (const engine::ScreenQuad& q : quads) EXPECT_NEAR(q.angle, 0.0f, 1e-4f);
}

TEST_F(WorldLabelTest, BehindTheCameraDrawsNothing) {
    floating({0, 0, -10});
    floating({0, 0, 0.1f});  // nearer than the near plane
    // One check serves both labels, as a quad from either would fail it.
    EXPECT_TRUE(paint().empty());
}

TEST_F(WorldLabelTest, WithoutACameraDrawsNothing) {
    floating({0, 0, 10});
    engine.world().destroy(*engine.world().find("Camera"));
    engine.world().flushDestroys();
    EXPECT_TRUE(paint().empty());
}

TEST_F(WorldLabelTest, LabelUnderACanvasIsNotAlsoDrawnInTheWorld) {
    canvas.transform().setPosition({0, 0, 10});  // where the camera would see it
    label("H");
    // Painting it a second time through the camera would give two quads.
    ASSERT_EQ(paint().size(), 1u);
}

}  // namespace
}  // namespace uitest

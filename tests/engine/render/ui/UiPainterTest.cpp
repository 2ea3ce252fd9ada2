/*
 * Builds small interfaces, paints them into a list of screen quads and checks the quads' order,
 * corners, colours, texture numbers and texture coordinates. Images, pictures rendered from
 * models, and particles under a widget all go through the same painter, which the tests share.
 * Painting can be repeated without running a frame; frames are run only where time has to pass or
 * a model has to go. The final test reads the sprite atlas itself and paints nothing.
 */
#include <gtest/gtest.h>

#include "app/AppIdentity.h"
#include "engine/render/ModelPicture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/SpriteAtlas.h"
#include "engine/render/ui/UiFixture.h"
#include "engine/render/ui/UiPainter.h"
#include "engine/services/Log.h"

namespace uitest {
namespace {

using engine::FillMethod;
using engine::Image;
using engine::ScreenQuad;
using engine::UiPainter;

class UiPainterTest : public UiFixture {
protected:
    // Baking the fonts takes a while; one painter serves every test.
    static UiPainter& painter() {
        // Built on the first call and kept after that test's engine is gone, so later tests paint
        // other engines' interfaces with the same object.
        static UiPainter shared{app::kRegularFont, app::kBoldFont};
        return shared;
    }
    // Returns a reference into the painter's own list, so a test that wants quads to outlast a
    // later paint should copy them.
    const std::vector<ScreenQuad>& paint() { return painter().paint().quads; }

    // With anchor and pivot at zero, the corner is the image's lower-left corner, measured from
    // that of its parent.
    Image& image(Transform& parent, const char* name, Vec2 size, Vec2 corner) {
        return widget(parent, name, size, {0, 0}, {0, 0}, corner).addComponent<Image>();
    }
    Image& image(const char* name, Vec2 size, Vec2 corner) {
        return image(canvas.transform(), name, size, corner);
    }
};

TEST_F(UiPainterTest, FillCutsTheQuadAndItsUvAlongTheFillAxis) {
    const engine::Rect circleUv = engine::SpriteAtlas().find("circle")->uv;
    const struct {
        const char* name;
        FillMethod method;
        float fill;
        Vec2 max;
        float uvFraction;
    } cases[] = {
        {"full", FillMethod::Horizontal, 1.0f, {300, 200}, 1.0f},
        {"quarter, left to right", FillMethod::Horizontal, 0.25f, {150, 200}, 0.25f},
        {"half, bottom to top", FillMethod::Vertical, 0.5f, {300, 150}, 0.5f},
        {"over full is full", FillMethod::Horizontal, 1.5f, {300, 200}, 1.0f},
    };
    // The bar covers 100..300 by 100..200. A quarter fill keeps 50 of its 200 pixels, so the right
    // edge lands at 150; a vertical half keeps 50 of 100, so the top lands at 150. A fill of 1.5
    // is held at 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image& bar = image("Bar", {200, 100}, {100, 100});
        bar.sprite = "circle";
        bar.fillMethod = c.method;
        bar.fillAmount = c.fill;
        const auto& quads = paint();
        ASSERT_EQ(quads.size(), 1u);
        const ScreenQuad& q = quads[0];
        expectRect({q.min, q.max}, {100, 100}, c.max);
        // Vectors are indexed by axis, 0 for x and 1 for y, so 1 - axis is the direction the fill
        // leaves alone.
        const int axis = c.method == FillMethod::Horizontal ? 0 : 1;
        const float fullUv = circleUv.max[axis] - circleUv.min[axis];
        EXPECT_NEAR(q.uvMin[axis], circleUv.min[axis], 1e-6f);
        // The texture range shrinks by the same fraction as the quad, so the picture is cut off
        // and not squeezed.
        EXPECT_NEAR(q.uvMax[axis] - q.uvMin[axis], fullUv * c.uvFraction, 1e-6f);
        EXPECT_NEAR(q.uvMax[1 - axis], circleUv.max[1 - axis], 1e-6f);
        EXPECT_EQ(q.texture, UiPainter::kSpriteTexture);
        engine.world().destroy(bar.gameObject());
        engine.world().flushDestroys();
    }
}

TEST_F(UiPainterTest, EmptyOrInvisibleImageDrawsNothing) {
    // Three separate reasons to skip an image: nothing filled, zero alpha, and a disabled
    // component.
    image("Empty", {100, 100}, {0, 0}).fillAmount = 0.0f;
    image("Clear", {100, 100}, {0, 0}).color.w = 0.0f;
    image("Off", {100, 100}, {0, 0}).setEnabled(false);
    EXPECT_TRUE(paint().empty());
}

TEST_F(UiPainterTest, PlainImageIsUntexturedAndUnknownSpriteFallsBackWithOneWarning) {
    engine::LogRecorder log;
    image("Plain", {100, 100}, {0, 0}).color = {1, 0, 0, 1};
    image("Odd", {100, 100}, {0, 0}).sprite = "no-such-picture";
    // This paint's result is dropped on purpose. The unknown name is met in two paints, and the
    // log may still hold only one line.
    paint();
    const auto& quads = paint();
    ASSERT_EQ(quads.size(), 2u);
    // Texture -1 marks a quad drawn in plain colour. The image with the unknown sprite is still
    // drawn, in that way.
    EXPECT_EQ(quads[0].texture, -1);
    EXPECT_EQ(quads[0].color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(quads[1].texture, -1);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no-such-picture"));
}

TEST_F(UiPainterTest, ImagesNamingAModelPictureShowItOnceRenderedAndNothingBefore) {
    engine::LogRecorder log;
    GameObject& model = engine.world().createObject("Model");
    model.setActive(false);  // pictures are taken of models not on show as well
    engine::ModelPicture& picture = model.addComponent<engine::ModelPicture>();
    picture.picture = "kart3";
    Image& badge = image("Badge", {100, 100}, {10, 20});
    badge.sprite = "kart3";
    badge.fillAmount = 0.5f;
    badge.fillMethod = FillMethod::Vertical;
    image("Atlas", {50, 50}, {0, 0}).sprite = "star";
    // The name already belongs to a model's picture, but that picture has no pixels yet, so the
    // badge is left out instead of being drawn as a plain square.
    ASSERT_EQ(paint().size(), 1u) << "only the atlas picture until the model's is rendered";
    EXPECT_EQ(paint()[0].texture, UiPainter::kSpriteTexture);

    picture.image.width = picture.image.height = 2;
    // Two by two pixels with four bytes each make 16 bytes.
    picture.image.rgba.assign(16, 255);
    const engine::DrawList& list = painter().paint();
    ASSERT_EQ(list.quads.size(), 2u);
    const ScreenQuad& shown = list.quads[0];
    ASSERT_EQ(shown.texture, UiPainter::kFirstPictureTexture);
    ASSERT_EQ(list.textures.size(), UiPainter::kFirstPictureTexture + 1u);
    // The list holds a pointer to the model's own image, so the picture must stay alive while the
    // list is in use.
    EXPECT_EQ(list.textures[static_cast<std::size_t>(shown.texture)], &picture.image);
    EXPECT_EQ(shown.uvMin, Vec2(0, 0));
    // A vertical fill of 0.5 keeps the full width and half the height of the picture.
    EXPECT_EQ(shown.uvMax, Vec2(1, 0.5f)) << "the fill cuts the picture like any image";
    EXPECT_EQ(painter().paint().textures.size(), UiPainter::kFirstPictureTexture + 1u)
        << "each frame lists the picture once";
    EXPECT_FALSE(log.contains(engine::LogLevel::Warning, "kart3"))
        << "a model's picture, rendered or not yet, is no unknown sprite";

    engine.world().destroy(model);
    // With the model gone, the name is looked up in the atlas, which lacks it. The badge therefore
    // returns as a plain quad with a warning, making two quads with the star.
    frame();
    ASSERT_EQ(paint().size(), 2u) << "without its model the name is an atlas name again";
    // The model's entry has left the texture list. Adding 0u makes the expected count unsigned,
    // like size().
    EXPECT_EQ(painter().drawList().textures.size(), UiPainter::kFirstPictureTexture + 0u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "kart3"));
}

TEST_F(UiPainterTest, DrawsInHierarchyOrderSkippingInactiveBranches) {
    // Each image has its own x position, 0 to 4, so a quad's edge tells which image it came from.
    Image& panel = image("Panel", {500, 500}, {0, 0});
    image(panel.transform(), "PanelChild", {10, 10}, {1, 0});
    Image& hidden = image(panel.transform(), "Hidden", {10, 10}, {2, 0});
    image(hidden.transform(), "UnderHidden", {10, 10}, {3, 0});
    image("Second", {10, 10}, {4, 0});
    // Switching off Hidden takes UnderHidden with it, although that object is itself still active.
    hidden.gameObject().setActive(false);
    // A child of an earlier sibling comes before the later sibling.
    const auto& quads = paint();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[0].max.x, 500.0f);
    EXPECT_FLOAT_EQ(quads[1].min.x, 1.0f);
    EXPECT_FLOAT_EQ(quads[2].min.x, 4.0f);

    canvas.setActive(false);
    EXPECT_TRUE(paint().empty());
}

// A burst on a plain child of a widget, as the game drops one on its progress bar: the child's
// position is an offset in reference pixels from the widget's centre, and so are the particles'
// sizes and flights. A half-size screen halves them all.
TEST_F(UiPainterTest, ParticlesOnTheInterfaceAreQuadsInReferencePixels) {
    setScreen(540, 960);
    GameObject& bar = widget("Bar", {200, 40}, {0, 0}, {0, 0}, {100, 100});  // centre (200, 120)
    GameObject& burst = engine.world().createObject("Burst", &bar.transform());
    burst.transform().setLocalPosition({0, 30, 0});
    auto& system = burst.addComponent<engine::ParticleSystem>();
    system.burst = 1;
    system.emissionRate = 0;
    system.speed = 600;
    system.spread = 0;  // straight along the object's up axis: up the screen
    system.startSize = system.endSize = 20;
    system.startColor = system.endColor = {1, 0.5f, 0, 1};
    system.sprite = "star";
    system.play();

    const std::vector<ScreenQuad> atStart = paint();
    ASSERT_EQ(atStart.size(), 1u);
    // The burst sits 30 above the bar's centre, at (200, 150) in reference pixels, which is (100,
    // 75) on this screen. Its size of 20 becomes 10, giving 95..105 by 70..80.
    expectRect({atStart[0].min, atStart[0].max}, {95, 70}, {105, 80});
    EXPECT_EQ(atStart[0].color, engine::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(atStart[0].texture, UiPainter::kSpriteTexture);
    EXPECT_EQ(atStart[0].uvMin, engine::SpriteAtlas().find("star")->uv.min);

    // 0.1 s: up to 60 reference pixels up (30 real ones); each particle draws its own speed.
    for (int i = 0; i < 6; ++i) frame();
    const std::vector<ScreenQuad> later = paint();
    ASSERT_EQ(later.size(), 1u);
    EXPECT_NEAR(later[0].min.x, 95.0f, 1e-3f);
    // The lower edge starts at 70 and can rise by 30 at most, so 100.5 leaves half a pixel to
    // spare. The bound of 87.5 asks for a rise of at least 17.5, a little over half the full
    // speed.
    EXPECT_GT(later[0].min.y, 87.5f);
    EXPECT_LT(later[0].min.y, 100.5f);

    system.sprite.clear();
    EXPECT_EQ(paint()[0].texture, -1) << "no picture: a plain square";
    system.setEnabled(false);
    EXPECT_TRUE(paint().empty());
}

TEST_F(UiPainterTest, ParticlesInTheSceneAreNotPartOfTheInterface) {
    // This object has no canvas above it. The particle count is checked first, so an empty list
    // cannot simply mean that nothing was emitted.
    auto& system = engine.world().createObject("Sparks").addComponent<engine::ParticleSystem>();
    system.burst = 3;
    system.play();
    ASSERT_EQ(system.particleCount(), 3u);
    EXPECT_TRUE(paint().empty());
}

TEST_F(UiPainterTest, RoundedPictureKeepsSquareCornersOnALongBarAndFillCutsAcrossParts) {
    Image& bar = image("Bar", {800, 60}, {0, 0});
    bar.sprite = "rounded";
    const auto& whole = paint();
    // The picture is cut into three columns by three rows, so the corners can keep their shape
    // while the parts between them stretch.
    ASSERT_EQ(whole.size(), 9u);
    const ScreenQuad& corner = whole.front();
    EXPECT_NEAR(corner.max.x - corner.min.x, corner.max.y - corner.min.y, 1e-3f);
    EXPECT_LT(corner.max.x, 60.0f);
    bar.fillAmount = 0.5f;
    const auto& half = paint();
    // Half of 800 is 400, which falls in the middle column. Two columns of three rows remain.
    ASSERT_EQ(half.size(), 6u);  // the right-hand column lies beyond the fill
    for (const ScreenQuad& q : half) EXPECT_LE(q.max.x, 400.0f + 1e-3f);
    const engine::Rect full = engine::SpriteAtlas().find("rounded")->uv;
    // The quads run along a row first, so index 1 is the middle column of the first row. The bar's
    // midpoint matches the middle of the picture, so the cut lands on the centre of its texture
    // range.
    EXPECT_NEAR(half[1].uvMax.x, full.center().x, 1e-6f);  // the stretched middle, cut halfway
}

TEST_F(UiPainterTest, EveryPictureIsOpaqueInTheMiddleAndClearInTheCorner) {
    engine::SpriteAtlas atlas;
    const engine::TextureImage& img = atlas.image();
    const auto alphaAt = [&img](Vec2 uv) {
        const int x = static_cast<int>(uv.x * static_cast<float>(img.width));
        const int y = static_cast<int>(uv.y * static_cast<float>(img.height));
        // Pixels are stored row by row with four bytes each, and alpha is the fourth byte, hence
        // the + 3.
        return img.rgba[static_cast<std::size_t>((y * img.width + x) * 4 + 3)];
    };
    for (const char* name : {"rounded", "circle", "star", "arrow", "coin", "heart"}) {
        SCOPED_TRACE(name);
        const engine::SpriteAtlas::Sprite* sprite = atlas.find(name);
        ASSERT_NE(sprite, nullptr);
        const engine::Rect* uv = &sprite->uv;
        EXPECT_EQ(alphaAt(uv->center()), 255);
        // The sample is taken 2 percent in from the sprite's minimum corner, which these shapes
        // leave clear.
        EXPECT_EQ(alphaAt(uv->min + (uv->max - uv->min) * 0.02f), 0);
    }
    EXPECT_EQ(atlas.find(""), nullptr);
}

}  // namespace
}  // namespace uitest

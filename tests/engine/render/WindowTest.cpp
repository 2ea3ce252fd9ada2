/*
 * Draws real frames through OpenGL into a window and judges them by the pixels of a saved
 * screenshot. Tests place shapes, particles, shadows or interface quads, and renderAndCapture
 * paints the scene, renders it with the optional overlay and loads the picture. Points in the
 * world are turned into pixels by the same camera, so a test can ask what is seen at a given
 * place. The last tests feed in broken textures, paths and shaders and check the log. Screen
 * positions count from the bottom-left corner.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScenePainter.h"
#include "engine/render/XvfbDisplay.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/services/Log.h"
#include "support/Picture.h"
#include "support/WindowFixture.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

using testing_support::near;
using testing_support::Picture;
using testing_support::Rgb;

constexpr int kWidth = 180;
constexpr int kHeight = 320;
const Color kBackground{0.1f, 0.2f, 0.3f, 1.0f};
// The background in bytes, rounded: 0.1 * 255 = 25.5 gives 26, 0.2 gives 51, and 76.5 gives 77.
const Rgb kBackgroundRgb{26, 51, 77};

// Lit surfaces come out darker or lighter than their colour, but keep its hue: the channels
// that are zero in `pure` stay dark and the others stay bright.
::testing::AssertionResult hasHue(const Rgb& actual, const Rgb& pure) {
    for (std::size_t c = 0; c < 3; ++c) {
        const bool bright = pure[c] > 0;
        // The gap between 20 and 80 leaves room for shading: (140, 5, 5) passes as red, while (60,
        // 5, 5) is too dark and (140, 50, 5) has too much green.
        if (bright ? actual[c] < 80 : actual[c] > 20) {
            return ::testing::AssertionFailure()
                   << "got (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                   << "), expected the hue of (" << pure[0] << ", " << pure[1] << ", " << pure[2]
                   << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

class WindowTest : public testing_support::WindowFixture<kWidth, kHeight> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A fatal failure in the base only leaves the base's own function, so without this check
        // the set-up would go on with no usable window.
        if (HasFatalFailure()) return;
        camera = &world().createObject("Camera").addComponent<engine::Camera>();
        camera->gameObject().setTag("MainCamera");
        // A flat sky, so that the background is one known colour everywhere.
        camera->background = camera->skyTop = kBackground;
    }
    // A test that saved no picture has nothing to remove; the failure of remove is simply ignored.
    void TearDown() override { std::remove(screenshotPath.c_str()); }

    engine::World& world() { return engine.world(); }
    // Defaults give an unturned unit shape; a negative scale makes a mirrored copy.
    engine::MeshRenderer& addShape(engine::Primitive primitive, Color color, Vec3 position,
                                   Vec3 scale = Vec3(1.0f), Vec3 euler = Vec3(0.0f)) {
        engine::GameObject& object = world().createObject("Shape");
        object.transform().setLocalPosition(position);
        object.transform().setLocalScale(scale);
        object.transform().setLocalEulerAngles(euler);
        auto& shape = object.addComponent<engine::MeshRenderer>();
        shape.primitive = primitive;
        shape.color = color;
        return shape;
    }
    Vec2 screenSize() const { return window->drawableSize(); }
    // Drops the depth and keeps the pixel position, which the picture can be asked for directly.
    Vec2 onScreen(Vec3 worldPoint) const {
        return Vec2(camera->worldToScreenPoint(worldPoint, screenSize()));
    }
    // The overlay may be null, which draws the scene alone.
    Picture renderAndCapture(const engine::DrawList* drawList) {
        renderer->render(scene.paint(screenSize()), screenSize(), drawList);
        // Read before present: after the buffers are swapped, the content of the back buffer is no
        // longer defined.
        EXPECT_TRUE(renderer->saveScreenshot(screenshotPath));
        window->present();
        Picture shot(screenshotPath);
        EXPECT_EQ(shot.width(), kWidth) << "screenshot " << screenshotPath << " did not load";
        return shot;
    }

    engine::Engine engine{1};
    engine::Camera* camera = nullptr;
    // Test cases run side by side in separate processes, so each needs a file of its own.
    const std::string screenshotPath =
        ::testing::TempDir() + "orbkart_window_" +
        ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
        std::to_string(getpid()) + ".png";
};

TEST_F(WindowTest, OpensAPortraitWindowWithTheAskedSize) {
    EXPECT_EQ(window->drawableSize(), Vec2(kWidth, kHeight));
    EXPECT_FALSE(window->quitRequested());
}

TEST_F(WindowTest, ScreenshotShowsShapesThroughTheCameraWithTheInterfaceOnTop) {
    using engine::Primitive;
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1}, magenta{1, 0, 1, 1};
    // The near box is listed before the wall behind it, so only depth testing keeps it in front.
    addShape(Primitive::Box, red, {0, 0, 4});
    // The wall's front is at 7 - 0.1 = 6.9, well behind the red box that ends at 4.5.
    addShape(Primitive::Box, blue, {0, 0, 7}, {3, 2, 0.2f});
    // A mirrored copy must be lit and culled exactly like the plain one beside it.
    addShape(Primitive::Box, magenta, {-0.9f, 2.2f, 6}, Vec3(0.8f));
    addShape(Primitive::Box, magenta, {0.9f, 2.2f, 6}, {-0.8f, 0.8f, 0.8f});
    // Planes are one-sided: only the ones facing the camera show, mirrored or not.
    const Vec3 faceCamera{-90, 0, 0}, faceAway{90, 0, 0}, mirror{-0.8f, 0.8f, 0.8f};
    auto& facing = addShape(Primitive::Plane, green, {-1.5f, -1.8f, 6}, Vec3(0.8f), faceCamera);
    addShape(Primitive::Plane, green, {-0.5f, -1.8f, 6}, mirror, faceCamera);
    addShape(Primitive::Plane, green, {0.5f, -1.8f, 6}, Vec3(0.8f), faceAway);
    addShape(Primitive::Plane, green, {1.5f, -1.8f, 6}, mirror, faceAway);
    // Makes sure that the -90 degree turn really points the plane's upper side back at the camera;
    // the checks on facing planes rest on it.
    ASSERT_LT(facing.transform().up().z, -0.99f);

    // The interface keeps to the strip below the shapes.
    engine::TextureImage stripes{1, 2, {0, 255, 255, 255, /* top row */ 255, 255, 0, 255}, 1};
    engine::DrawList overlay;
    overlay.textures.push_back(&stripes);
    // The last value picks the texture by its place in the list; -1 below means plain colour.
    overlay.quads.push_back({{10, 5}, {50, 45}, {0, 0}, {1, 1}, Color(1), 0});
    overlay.quads.push_back({{80, 5}, {120, 45}, {0, 0}, {1, 1}, green, -1});
    // Overlaps the green quad from x = 100 to 120, so x = 90 shows green alone, 110 the blend of
    // both, and 130 this quad over the bare scene.
    overlay.quads.push_back({{100, 5}, {140, 45}, {0, 0}, {1, 1}, {1, 0, 0, 0.5f}, -1});

    const Picture shot = renderAndCapture(&overlay);
    ASSERT_EQ(shot.width(), kWidth);
    ASSERT_EQ(shot.height(), kHeight);

    // Sampled on the front face: a unit box centred at 4 begins at 3.5.
    EXPECT_TRUE(hasHue(shot.at(onScreen({0, 0, 3.5f})), {255, 0, 0})) << "box at the centre";
    EXPECT_TRUE(hasHue(shot.at(onScreen({1.2f, 0, 6.9f})), {0, 0, 255})) << "wall beside the box";
    const Rgb plainBox = shot.at(onScreen({-0.9f, 2.2f, 5.6f}));
    EXPECT_TRUE(hasHue(plainBox, {255, 0, 255}));
    // Compared with the plain box rather than a fixed colour, so the result holds whatever the
    // lighting is.
    EXPECT_TRUE(near(shot.at(onScreen({0.9f, 2.2f, 5.6f})), plainBox, 2)) << "mirrored box";
    EXPECT_TRUE(hasHue(shot.at(onScreen({-1.5f, -1.8f, 6})), {0, 255, 0})) << "facing plane";
    EXPECT_TRUE(hasHue(shot.at(onScreen({-0.5f, -1.8f, 6})), {0, 255, 0})) << "mirrored facing";
    EXPECT_TRUE(near(shot.at(onScreen({0.5f, -1.8f, 6})), kBackgroundRgb, 2)) << "plane away";
    EXPECT_TRUE(near(shot.at(onScreen({1.5f, -1.8f, 6})), kBackgroundRgb, 2)) << "mirrored away";
    EXPECT_TRUE(near(shot.at({2, kHeight - 2}), kBackgroundRgb, 2)) << "top-left corner";
    EXPECT_TRUE(near(shot.at({kWidth - 2, kHeight - 2}), kBackgroundRgb, 2)) << "top-right";

    // The quad spans y from 5 to 45, so 35 falls in its upper half and 15 in its lower; a flipped
    // texture would swap the two colours.
    EXPECT_TRUE(near(shot.at({30, 35}), {255, 255, 0}, 10)) << "texture's top row on top";
    EXPECT_TRUE(near(shot.at({30, 15}), {0, 255, 255}, 10)) << "texture's bottom row below";
    EXPECT_TRUE(near(shot.at({90, 25}), {0, 255, 0}, 2)) << "opaque quad";
    // Half red over green: 0.5 * 255 in both channels, about 128.
    EXPECT_TRUE(near(shot.at({110, 25}), {128, 128, 0}, 3)) << "later quad blended on top";
    // Half red over the background (26, 51, 77) gives roughly (140, 26, 38).
    EXPECT_TRUE(near(shot.at({130, 25}), {140, 26, 38}, 3)) << "quad blended over the scene";
}

TEST_F(WindowTest, ParticlesAreDrawnAsLitShapesBlendedOverTheScene) {
    addShape(engine::Primitive::Box, {0, 0, 1, 1}, {0, 0, 7}, {3, 2, 0.2f});
    // Makes one particle that neither flies off nor changes size or colour. It exists as soon as
    // play returns, so no engine frame is needed before rendering.
    auto still = [this](Vec3 at, Color color) {
        engine::GameObject& effect = world().createObject("Effect");
        effect.transform().setPosition(at);
        auto& system = effect.addComponent<engine::ParticleSystem>();
        system.burst = 1;
        system.speed = 0;
        system.startSize = system.endSize = 0.6f;
        system.startColor = system.endColor = color;
        system.play();
    };
    still({-0.6f, 0, 5}, {1, 0, 0, 1});
    still({0.6f, 0, 5}, {1, 0, 0, 0.5f});

    const Picture shot = renderAndCapture(nullptr);
    EXPECT_TRUE(hasHue(shot.at(onScreen({-0.6f, 0, 4.7f})), {255, 0, 0})) << "opaque particle";
    const Rgb blended = shot.at(onScreen({0.6f, 0, 4.7f}));
    // Red from the particle and blue from the wall must both come through, while neither brings
    // any green.
    EXPECT_GT(blended[0], 40) << "half-clear particle";
    EXPECT_GT(blended[2], 40) << "wall seen through it";
    EXPECT_LT(blended[1], 20);
}

TEST_F(WindowTest, SkyFadesFromTheHorizonUpAndFogHidesFarShapesInIt) {
    const Color horizon{0.9f, 0.9f, 0.6f, 1.0f}, top{0.1f, 0.3f, 0.9f, 1.0f};
    camera->background = horizon;
    camera->skyTop = top;
    // The near box lies in front of the fog's start at 20, and the far one, whose front is at 90 -
    // 6 = 84, beyond its end at 60.
    camera->fogStart = 20.0f;
    camera->fogEnd = 60.0f;
    const Color red{1, 0, 0, 1};
    addShape(engine::Primitive::Box, red, {-1.2f, 0, 6});
    addShape(engine::Primitive::Box, red, {15, 0, 90}, Vec3(12.0f));

    const Picture shot = renderAndCapture(nullptr);
    const Rgb horizonRgb{230, 230, 153};
    const Rgb highest = shot.at({kWidth / 2, kHeight - 2});
    const Rgb lowest = shot.at({kWidth / 2, 2});
    // First rules out a sky of one colour, which the check on the lowest pixel alone would accept.
    EXPECT_FALSE(near(highest, lowest, 40)) << "a flat sky";
    EXPECT_TRUE(near(lowest, horizonRgb, 3)) << "below the horizon the sky keeps its colour";
    EXPECT_LT(highest[0], 150) << "looking up the sky turns toward its top colour";
    // 153 is the horizon's blue (0.6 * 255), so anything above it has moved toward the top
    // colour's 0.9.
    EXPECT_GT(highest[2], 153);
    EXPECT_TRUE(hasHue(shot.at(onScreen({-1.2f, 0, 5.5f})), {255, 0, 0})) << "near box";
    // In full fog the shape takes on the horizon colour and nothing of its red is left.
    EXPECT_TRUE(near(shot.at(onScreen({15, 0, 84})), horizonRgb, 3)) << "far box in the fog";
}

// The sky's colour seen along a view direction: the horizon's when level or below, the top's
// from 0.6 (the sine of the elevation) up, and a square-root fade between.
Rgb skyColour(Vec3 direction, Color horizon, Color top) {
    // A direction with a sine of 0.15 gives 0.15 / 0.6 = 0.25, and its root 0.5 is an even mix of
    // both colours. The clamp keeps directions below the horizon from reaching the root as
    // negative numbers.
    const float height = std::clamp(glm::normalize(direction).y / 0.6f, 0.0f, 1.0f);
    const Color colour = glm::mix(horizon, top, std::sqrt(height));
    return {static_cast<int>(std::lround(colour.x * 255)),
            static_cast<int>(std::lround(colour.y * 255)),
            static_cast<int>(std::lround(colour.z * 255))};
}

// Only the part of the frame above the horizon is painted as sky: wherever the horizon crosses
// the frame, or when it is off it, every pixel still shows the sky of its own view direction.
TEST_F(WindowTest, EveryPixelShowsTheSkyOfItsViewWhereverTheHorizonLies) {
    const Color horizon{0.9f, 0.8f, 0.5f, 1.0f}, top{0.1f, 0.2f, 0.9f, 1.0f};
    camera->background = horizon;
    camera->skyTop = top;
    // The turns put the horizon across the frame, out of it on either side, aslant and upside
    // down, so the painted part has a different shape each time.
    const struct {
        const char* view;
        Vec3 euler;
    } cases[] = {
        {"level: the horizon across the middle", {0, 0, 0}},
        {"looking up: no horizon, all sky", {-75, 0, 0}},
        {"looking down: no horizon, no sky", {75, 0, 0}},
        {"rolled: the horizon aslant", {-15, 0, 35}},
        {"upside down: the sky below", {10, 0, 180}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        camera->transform().setLocalEulerAngles(c.euler);
        const Picture shot = renderAndCapture(nullptr);
        for (int i = 0; i <= 6; ++i) {
            for (int j = 0; j <= 6; ++j) {
                // A grid of 7 by 7 that includes the outermost pixels. The division is in whole
                // numbers: for i = 1, 179 / 6 gives column 29.
                const Vec2 pixel{(kWidth - 1) * i / 6, (kHeight - 1) * j / 6};
                // The half steps aim at the pixel's centre, where its colour is computed; the
                // point at depth 1 minus the camera's position is the view direction.
                const Vec3 through = camera->screenToWorldPoint(
                    {pixel.x + 0.5f, pixel.y + 0.5f, 1.0f}, screenSize());
                const Vec3 direction = through - camera->transform().position();
                EXPECT_TRUE(near(shot.at(pixel), skyColour(direction, horizon, top), 4))
                    << "at pixel (" << pixel.x << ", " << pixel.y << ")";
            }
        }
    }
}

TEST_F(WindowTest, StripesTakeThePatternColourOrDarkenTheirOwn) {
    const Vec3 faceCamera{-90, 0, 0};
    // One band across v each: the far half of the plane (v from 0.5 to 1) is the alternate cell.
    auto& kerb =
        addShape(engine::Primitive::Plane, {1, 0, 0, 1}, {-1, 0, 6}, Vec3(1.6f), faceCamera);
    kerb.texture = engine::MeshTexture::Stripes;
    kerb.patternColor = {1, 1, 1, 1};
    // No pattern colour is set here, so the alternate band has to be made from the plane's own
    // colour.
    auto& plain =
        addShape(engine::Primitive::Plane, {1, 0, 0, 1}, {1, 0, 6}, Vec3(1.6f), faceCamera);
    plain.texture = engine::MeshTexture::Stripes;
    // Local z 0.4 at scale 1.6 ends up 0.64 above the centre, so the samples above the middle fall
    // in the alternate cell.
    ASSERT_GT(kerb.transform().transformPoint({0, 0, 0.4f}).y, 0.5f) << "v grows upward";

    const Picture shot = renderAndCapture(nullptr);
    const Rgb red = shot.at(onScreen({-1, -0.4f, 6}));
    const Rgb white = shot.at(onScreen({-1, 0.4f, 6}));
    EXPECT_TRUE(hasHue(red, {255, 0, 0})) << "the renderer's colour";
    EXPECT_TRUE(hasHue(white, {255, 255, 255})) << "the pattern colour";
    const Rgb darkened = shot.at(onScreen({1, 0.4f, 6}));
    EXPECT_TRUE(hasHue(darkened, {255, 0, 0})) << "no pattern colour: still red";
    // The same band on the first plane is white, so this compares with that plane's red band, 20
    // steps apart to rule out noise.
    EXPECT_LT(darkened[0] + 20, red[0]) << "but darker";
}

TEST_F(WindowTest, ShadowsDarkenTheGroundUnderTheirObjectOnly) {
    // Raised and tilted down, so that the ground and both sample points are in view.
    camera->transform().setLocalPosition({0, 6, -4});
    camera->transform().setLocalEulerAngles({50, 0, 0});
    addShape(engine::Primitive::Plane, {0.8f, 0.8f, 0.8f, 1}, {0, 0, 4}, {20, 1, 20});
    // Has a shadow but no mesh, so nothing hides the spot from the camera.
    engine::GameObject& ball = world().createObject("Ball");
    ball.transform().setLocalPosition({-1.5f, 1.0f, 4});
    auto& shadow = ball.addComponent<engine::BlobShadow>();
    shadow.radius = 1.0f;
    // Equal to the ball's height, so the shadow is at its full strength.
    shadow.restHeight = 1.0f;

    const Picture shot = renderAndCapture(nullptr);
    const Rgb under = shot.at(onScreen({-1.5f, 0, 4}));
    // The mirror point across the middle of the view, outside the shadow's radius of 1, shows the
    // bare ground for comparison.
    const Rgb beside = shot.at(onScreen({1.5f, 0, 4}));
    EXPECT_LT(under[0] + 40, beside[0]) << "no shadow under the ball";
    // At 0.98 of the radius, just inside the rim, the ground must look almost as it does without a
    // shadow; a hard-edged disc would fail.
    EXPECT_TRUE(near(shot.at(onScreen({-1.5f + 0.98f, 0, 4})), beside, 12))
        << "the spot fades to nothing at its rim";
}

TEST_F(WindowTest, MultisampledFramesSmoothEdgesAndStillMakeScreenshots) {
    EXPECT_EQ(renderer->multisamples(), 0) << "the software rasterizer draws plain frames";
    // The new renderer is built before the assignment releases the old one.
    renderer = std::make_unique<engine::GlRenderer>(4);
    ASSERT_TRUE(renderer->ready());
    ASSERT_EQ(renderer->multisamples(), 4);
    // A slanted white box on black: its long edges cross pixels part-way.
    camera->background = camera->skyTop = Color(0, 0, 0, 1);
    addShape(engine::Primitive::Box, Color(1), {0, 0, 6}, {2, 3, 0.2f}, {0, 0, 17});
    engine::DrawList overlay;
    overlay.quads.push_back({{10, 5}, {50, 45}, {0, 0}, {1, 1}, {0, 1, 0, 1}, -1});

    const Picture shot = renderAndCapture(&overlay);
    ASSERT_EQ(shot.height(), kHeight);
    // The lit face is measured rather than assumed, so the band for edge pixels below follows the
    // actual brightness.
    const int boxRed = shot.at(onScreen({0, 0, 5.8f}))[0];
    EXPECT_GT(boxRed, 120) << "the box";
    EXPECT_TRUE(near(shot.at({kWidth - 3, kHeight - 3}), {0, 0, 0}, 1)) << "the sky";
    EXPECT_TRUE(near(shot.at({30, 25}), {0, 255, 0}, 2)) << "the interface on top";
    int partlyCovered = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int red = shot.at({x, y})[0];
            // Only values clearly between the black sky and the box count. The green quad has no
            // red, so it adds nothing.
            if (red > 30 && red < boxRed - 30) ++partlyCovered;
        }
    }
    // Without smoothing each pixel would be either sky or box, and the count would stay near zero.
    EXPECT_GT(partlyCovered, 100) << "edges in between box and sky";
    EXPECT_EQ(renderer->drawCalls(), 2) << "the box and one run of quads; a flat sky is the clear";
}

TEST_F(WindowTest, BadInterfaceTexturesAreLoggedAndDrawnInPlainColour) {
    engine::LogRecorder log;
    // Claims 16 pixels but carries 4 bytes, so it must be refused rather than read past its end.
    engine::TextureImage truncated{4, 4, {255, 0, 0, 255}, 1};
    engine::DrawList overlay;
    overlay.textures = {&truncated, nullptr};
    overlay.quads.push_back({{10, 10}, {50, 50}, {0, 0}, {1, 1}, {0, 0, 1, 1}, 0});
    overlay.quads.push_back({{60, 10}, {100, 50}, {0, 0}, {1, 1}, {0, 1, 0, 1}, 1});
    // Asks for texture 7 from a list of two.
    overlay.quads.push_back({{110, 10}, {150, 50}, {0, 0}, {1, 1}, {1, 1, 0, 1}, 7});

    // All three quads must still appear in their own colours: a bad texture costs the picture, not
    // the quad.
    const Picture shot = renderAndCapture(&overlay);
    EXPECT_TRUE(near(shot.at({30, 30}), {0, 0, 255}, 2));
    EXPECT_TRUE(near(shot.at({80, 30}), {0, 255, 0}, 2));
    EXPECT_TRUE(near(shot.at({130, 30}), {255, 255, 0}, 2));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "4x4 has 4 bytes"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "missing texture image"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "texture 7 of 2"));
}

TEST_F(WindowTest, ScreenshotFailuresAreLoggedAndReported) {
    engine::LogRecorder log;
    // Nothing has been rendered yet, so there is no picture to save, whatever the path.
    EXPECT_FALSE(renderer->saveScreenshot(screenshotPath));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no frame has been rendered"));

    // With a frame in place, the missing folder is the only reason left for the next save to fail.
    renderer->render(scene.paint(screenSize()), screenSize(), nullptr);
    EXPECT_FALSE(renderer->saveScreenshot("/no/such/folder/shot.png"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "/no/such/folder/shot.png"));
    window->present();
}

TEST_F(WindowTest, ShaderErrorsAreLoggedWithTheProgramName) {
    engine::LogRecorder log;
    // The name nonsense is declared nowhere, so the vertex shader cannot compile; the log has to
    // name both the program and the stage.
    const engine::GlProgram broken("broken", "void main() { gl_Position = nonsense; }",
                                   "out vec4 c; void main() { c = vec4(1.0); }");
    EXPECT_FALSE(broken.valid());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "'broken': the vertex shader failed"));
}

}  // namespace

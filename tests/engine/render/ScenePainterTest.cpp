/*
 * Checks what the scene painter puts into its draw list, without drawing a pixel. The fixture
 * holds an engine, a painter and a tagged main camera; tests add objects, call paint for the live
 * scene or paintModel for a single model, and read the list. Later parts cover blob shadows, a
 * scene with no camera, and pictures of a model that is switched off. Much of the checking is
 * about what must stay out of the list: hidden, disabled, destroyed and template objects, and
 * leftovers of an earlier painting.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScenePainter.h"
#include "engine/render/ui/Canvas.h"
#include "engine/services/Log.h"

namespace {

using engine::GameObject;
using engine::MeshRenderer;
using engine::Primitive;

constexpr engine::Vec2 kScreen{720.0f, 1280.0f};

// Adds up all buckets, so a shape listed in the wrong one is still counted; tests that care about
// the bucket look at it directly.
std::size_t meshCount(const engine::SceneDrawList& list) {
    std::size_t n = 0;
    for (const auto& copies : list.meshes) n += copies.size();
    return n;
}

class ScenePainterTest : public ::testing::Test {
protected:
    ScenePainterTest() {
        GameObject& camera = world().createObject("Camera");
        // The tag marks this as the main camera.
        camera.setTag("MainCamera");
        camera_ = &camera.addComponent<engine::Camera>();
        camera_->background = {0.1f, 0.2f, 0.3f, 1.0f};
    }
    engine::World& world() { return engine.world(); }
    // Each call makes a new object with one renderer; the reference lets a test switch off, move
    // or destroy it afterwards.
    MeshRenderer& shape(const char* name, Primitive primitive = Primitive::Box) {
        auto& renderer = world().createObject(name).addComponent<MeshRenderer>();
        renderer.primitive = primitive;
        return renderer;
    }

    engine::Engine engine{5};
    engine::ScenePainter painter;
    engine::Camera* camera_ = nullptr;
};

TEST_F(ScenePainterTest, ListsOnlyTheShapesThatAreOnInTheLiveScene) {
    shape("Shown");
    // From here on each object is kept out for a different reason: renderer disabled, object
    // inactive, parent inactive, template asset, destroyed. Only "Shown" may remain.
    shape("Off").enabled = false;
    shape("Hidden").gameObject().setActive(false);
    GameObject& parent = world().createObject("HiddenParent");
    shape("UnderHidden").transform().setParent(&parent.transform(), false);
    // Only the parent is switched off; the child's own switch stays on, so the painter has to heed
    // the whole chain.
    parent.setActive(false);
    world().createAsset("Template").addComponent<MeshRenderer>();
    MeshRenderer& doomed = shape("Doomed");
    // Painted before any frame has run, so the mark alone must be enough to leave the object out.
    world().destroy(doomed.gameObject());

    const engine::SceneDrawList& list = painter.paint(kScreen);

    EXPECT_TRUE(list.hasCamera);
    EXPECT_EQ(list.background, engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(meshCount(list), 1u);
}

TEST_F(ScenePainterTest, SortsCopiesByPrimitiveAndMirroring) {
    shape("Ball", Primitive::Sphere);
    MeshRenderer& flipped = shape("Flipped", Primitive::Sphere);
    // One negative axis turns the triangles' winding round, so this copy cannot share a bucket
    // with the plain sphere.
    flipped.transform().setLocalScale({-1.0f, 1.0f, 1.0f});
    shape("Crate", Primitive::Box);

    const engine::SceneDrawList& list = painter.paint(kScreen);

    // Each primitive has two neighbouring buckets, the plain copies at twice its number and the
    // mirrored ones just after.
    const auto sphere = 2 * static_cast<std::size_t>(Primitive::Sphere);
    const auto box = 2 * static_cast<std::size_t>(Primitive::Box);
    EXPECT_EQ(list.meshes[sphere].size(), 1u);
    EXPECT_EQ(list.meshes[sphere + 1].size(), 1u);
    EXPECT_EQ(list.meshes[box].size(), 1u);
    EXPECT_EQ(meshCount(list), 3u);
}

TEST_F(ScenePainterTest, WorldParticlesAreListedAndInterfaceOnesLeftToTheInterface) {
    auto& inWorld = world().createObject("Sparks").addComponent<engine::ParticleSystem>();
    GameObject& canvas = world().createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    // Being a child of the canvas is what makes this system an interface one; otherwise it is set
    // up like the other.
    GameObject& burst = world().createObject("Burst", &canvas.transform());
    auto& onInterface = burst.addComponent<engine::ParticleSystem>();
    for (engine::ParticleSystem* system : {&inWorld, &onInterface}) {
        system->burst = 5;
        system->play();
    }
    engine.frame(1.0f / 60.0f);

    const engine::SceneDrawList& list = painter.paint(kScreen);

    std::size_t particles = 0;
    for (const auto& copies : list.particles) particles += copies.size();
    // Compared with the world system's own count, as the frame may have emitted beyond the burst.
    // Listing the interface system too would make the sum larger.
    EXPECT_EQ(particles, inWorld.particleCount());
    EXPECT_GT(particles, 0u);
    EXPECT_TRUE(onInterface.onInterface());
    EXPECT_FALSE(inWorld.onInterface());
}

TEST_F(ScenePainterTest, CarriesTheCamerasSkyFogAndPlace) {
    engine::Camera& camera = *camera_;
    camera.skyTop = {0.2f, 0.4f, 0.9f, 1.0f};
    camera.fogStart = 40.0f;
    camera.fogEnd = 200.0f;
    // The camera has no parent, so its local position is also the world position expected below.
    camera.transform().setLocalPosition({1.0f, 6.0f, -10.0f});

    const engine::SceneDrawList& list = painter.paint(kScreen);

    EXPECT_EQ(list.background, engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(list.skyTop, engine::Color(0.2f, 0.4f, 0.9f, 1.0f));
    EXPECT_FLOAT_EQ(list.fogStart, 40.0f);
    EXPECT_FLOAT_EQ(list.fogEnd, 200.0f);
    EXPECT_TRUE(list.hasFog());
    EXPECT_EQ(list.cameraPosition, engine::Vec3(1.0f, 6.0f, -10.0f));

    // An empty fog range means no fog, and painting again must pick up the change.
    camera.fogEnd = camera.fogStart;
    EXPECT_FALSE(painter.paint(kScreen).hasFog());
}

// A grounded kart-sized object: origin 0.9 above a road whose top is at 0.1.
struct ShadowCase {
    const char* name;
    float height;  // of the object's origin
    float scale;   // the object's uniform scale
    // Strength of the spot; zero stands for no spot in the list at all.
    float opacity;
    float diameter;
};

// Takes the camera and world from the scene fixture and adds one shadow case per run.
class ScenePainterShadowTest : public ScenePainterTest,
                               public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(ScenePainterShadowTest, LiesOnTheGroundUnderItsObjectAndFadesAsItRises) {
    const ShadowCase& c = GetParam();
    GameObject& kart = world().createObject("Kart");
    kart.transform().setLocalPosition({2.0f, c.height, 30.0f});
    kart.transform().setLocalScale(engine::Vec3(c.scale));
    auto& shadow = kart.addComponent<engine::BlobShadow>();
    shadow.radius = 1.5f;
    shadow.groundHeight = 0.1f;
    // Height above the ground at which the object counts as standing: 0.1 + 0.9 puts its origin at
    // 1.0.
    shadow.restHeight = 0.9f;
    shadow.fadeHeight = 4.0f;
    shadow.darkness = 0.5f;

    const engine::SceneDrawList& list = painter.paint(kScreen);

    // A fully faded shadow must be left out rather than listed with zero opacity, so there is no
    // spot to look at.
    if (c.opacity == 0.0f) {
        EXPECT_TRUE(list.shadows.empty());
        return;
    }
    ASSERT_EQ(list.shadows.size(), 1u);
    const engine::MeshInstance& spot = list.shadows[0];
    // The fourth column of the model matrix is the translation.
    const engine::Vec3 centre(spot.model[3]);
    EXPECT_FLOAT_EQ(centre.x, 2.0f);
    EXPECT_FLOAT_EQ(centre.z, 30.0f);
    EXPECT_GT(centre.y, 0.1f) << "just above the road";
    EXPECT_LT(centre.y, 0.15f);
    // The plane is one unit wide, so the length of a column is the spot's width along that axis.
    EXPECT_NEAR(glm::length(engine::Vec3(spot.model[0])), c.diameter, 1e-4f);
    EXPECT_NEAR(glm::length(engine::Vec3(spot.model[2])), c.diameter, 1e-4f);
    EXPECT_NEAR(spot.color.w, c.opacity, 1e-4f);
    EXPECT_EQ(spot.color.x, 0.0f);
    EXPECT_EQ(spot.pattern, engine::MeshInstance::kSoftSpot);
    EXPECT_GT(spot.model[1][1], 0.0f) << "faces up, so the one-sided plane shows from above";
}

// HalfwayUp is 3.0 - 1.0 = 2 above its stand, half of the fade height of 4: darkness halves from
// 0.5 to 0.25, while the diameter of 3 loses only a quarter and becomes 2.25. Below the stand
// nothing grows or darkens further. Twice the scale gives 2 * 1.5 * 2 = 6. At 9.0 the rise of 8 is
// past the fade, so nothing is left.
INSTANTIATE_TEST_SUITE_P(Heights, ScenePainterShadowTest,
                         ::testing::Values(ShadowCase{"Standing", 1.0f, 1.0f, 0.5f, 3.0f},
                                           ShadowCase{"SunkBelowItsStand", 0.5f, 1.0f, 0.5f, 3.0f},
                                           ShadowCase{"HalfwayUp", 3.0f, 1.0f, 0.25f, 2.25f},
                                           ShadowCase{"TwiceAsBig", 1.0f, 2.0f, 0.5f, 6.0f},
                                           ShadowCase{"HighAboveTheFade", 9.0f, 1.0f, 0.0f, 0.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ScenePainterTest, ShadowsOfHiddenOrSwitchedOffObjectsAreNotDrawn) {
    // Returns the component, so that each line below can switch off, hide or destroy its own
    // object.
    auto shadowOn = [this](const char* name) -> engine::BlobShadow& {
        return world().createObject(name).addComponent<engine::BlobShadow>();
    };
    shadowOn("Shown");
    shadowOn("Off").enabled = false;
    shadowOn("Hidden").gameObject().setActive(false);
    world().destroy(shadowOn("Doomed").gameObject());
    world().createAsset("Template").addComponent<engine::BlobShadow>();

    EXPECT_EQ(painter.paint(kScreen).shadows.size(), 1u);
}

TEST(ScenePainterNoCamera, DrawsNothingOfTheWorldAndSaysSoOnce) {
    // Built here and not taken from the fixture, which would bring a camera along.
    engine::Engine engine{6};
    engine::LogRecorder log;
    engine.world().createObject("Crate").addComponent<MeshRenderer>();
    engine::ScenePainter painter;

    EXPECT_FALSE(painter.paint(kScreen).hasCamera);
    EXPECT_EQ(meshCount(painter.paint(kScreen)), 0u);
    // Two paintings, one line: the warning must not come back with every frame.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "No camera in the scene"));
}

}  // namespace

namespace {

using engine::Vec3;
using engine::Vec4;

// A model of two boxes, one of them switched off as the karts not driven are, standing far from
// the origin and turned.
class ModelPictureTest : public ScenePainterTest {
protected:
    // Made before the constructor body runs; the base fixture, and with it the world, already
    // exists by then.
    GameObject& root = world().createObject("Model");
    ModelPictureTest() {
        root.transform().setLocalPosition({40.0f, 2.0f, 300.0f});
        root.transform().setLocalRotation(engine::quatFromEuler({0.0f, 90.0f, 0.0f}));
        part("Body", {0.0f, 0.5f, 0.0f}, {1.5f, 1.0f, 3.0f});
        part("Spoiler", {0.0f, 1.2f, -1.4f}, {1.6f, 0.1f, 0.4f}).gameObject().setActive(false);
        // The whole model is switched off as well, so nothing of it belongs to the live scene.
        root.setActive(false);
    }
    MeshRenderer& part(const char* name, Vec3 at, Vec3 size) {
        MeshRenderer& renderer = shape(name);
        // The parent comes first, so that the position and scale set next are relative to the
        // model's root.
        renderer.transform().setParent(&root.transform(), false);
        renderer.transform().setLocalPosition(at);
        renderer.transform().setLocalScale(size);
        return renderer;
    }
};

TEST_F(ModelPictureTest, FramesEveryMeshOfTheModelShownOrNotInsideThePicture) {
    const engine::SceneDrawList& list = painter.paintModel(root);
    // Unlike paint, paintModel lists parts that are switched off, here the spoiler and the root
    // above both.
    ASSERT_EQ(meshCount(list), 2u);
    EXPECT_TRUE(list.hasCamera);
    EXPECT_EQ(list.background.w, 0.0f) << "a clear background behind the model";
    const auto& boxes = list.meshes[2 * static_cast<std::size_t>(Primitive::Box)];
    for (const engine::MeshInstance& box : boxes) {
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of the number choose the sides: corner 5, binary 101, is (0.5, -0.5,
            // 0.5).
            const Vec4 unit((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                            (corner & 4) ? 0.5f : -0.5f, 1.0f);
            const Vec4 clip = list.viewProjection * box.model * unit;
            // A corner behind the camera has a w of zero or less, and dividing by it could seem to
            // land inside the picture.
            ASSERT_GT(clip.w, 0.0f);
            EXPECT_LE(std::abs(clip.x / clip.w), 1.0f);
            EXPECT_LE(std::abs(clip.y / clip.w), 1.0f);
            EXPECT_LE(std::abs(clip.z / clip.w), 1.0f);
        }
    }
}

TEST_F(ModelPictureTest, TheModelsPlaceInTheWorldDoesNotChangeItsPicture) {
    // Kept as a copy, so that the second painting cannot change the picture it is compared with.
    const engine::SceneDrawList first = painter.paintModel(root);
    root.transform().setLocalPosition({-7.0f, 0.0f, 12.0f});
    root.transform().setLocalRotation(engine::quatFromEuler({0.0f, 0.0f, 0.0f}));
    const engine::SceneDrawList& second = painter.paintModel(root);
    const auto& before = first.meshes[2 * static_cast<std::size_t>(Primitive::Box)];
    const auto& after = second.meshes[2 * static_cast<std::size_t>(Primitive::Box)];
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        for (int c = 0; c < 4; ++c) {
            // Matrices are compared entry by entry with a tolerance, since turning and moving the
            // root leaves rounding differences.
            for (int r = 0; r < 4; ++r)
                EXPECT_NEAR(before[i].model[c][r], after[i].model[c][r], 1e-4f);
        }
    }
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(first.viewProjection[c][r], second.viewProjection[c][r], 1e-4f);
    }
}

TEST_F(ModelPictureTest, PaintingAPictureLeavesTheNextFrameOfTheSceneWhole) {
    shape("Road");
    painter.paintModel(root);
    const engine::SceneDrawList& frame = painter.paint(kScreen);
    // Leftovers of the model would raise the count to 3, and its clear background would show in
    // the next check.
    EXPECT_EQ(meshCount(frame), 1u) << "only the live scene, without the model's parts";
    EXPECT_EQ(frame.background, engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
}

}  // namespace

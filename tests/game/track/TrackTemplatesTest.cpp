/*
 * Loads the track templates by name and checks that instantiated copies are wired and behave as
 * the game needs. Each test places one copy, runs frames so that its components start, and then
 * inspects its parts. The hazard check is shared by the sliding obstacle's variants and the trap's
 * arm.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ui/Label.h"
#include "game/track/ObstacleRL.h"
#include "game/track/Platforms.h"
#include "game/track/TrackFixture.h"
#include "game/track/Traps.h"

namespace track_test {
namespace {

using engine::GameObject;

// Each shipped track template, loaded from the resources and placed on the road at z 20.
class TrackTemplatesTest : public TrackFixture {
protected:
    GameObject& place(const char* name) {
        // Lines logged earlier are dropped, so the check below sees only what loading this
        // template reports.
        log.lines.clear();
        const engine::Ref<GameObject> authored(loader.loadTemplate(engine.world(), name));
        EXPECT_TRUE(authored) << name;
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // log.
        EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
        engine::World::BuildScope scope(engine.world());
        GameObject& copy = engine.world().instantiate(*authored);
        copy.transform().setPosition({0, 1, 20});
        return copy;
    }
    // A volume that knocks the kart back without ever sinking.
    static void expectSolidHazard(const GameObject& part) {
        EXPECT_TRUE(part.compareTag("Obstacle")) << part.name();
        const auto* volume = part.getComponent<engine::BoxCollider>();
        ASSERT_NE(volume, nullptr) << part.name();
        EXPECT_TRUE(volume->enabled());
        const auto* obstacle = part.getComponent<game::Obstacles>();
        ASSERT_NE(obstacle, nullptr) << part.name();
        EXPECT_FALSE(obstacle->DestroyOnHit) << part.name();
    }
};

TEST_F(TrackTemplatesTest, ObstacleShowsItsHealthAndCountsDownOnContact) {
    GameObject& copy = place("Obstacle");
    frames(1);
    EXPECT_TRUE(copy.compareTag("Obstacle"));
    ASSERT_NE(copy.getComponent<engine::BoxCollider>(), nullptr);
    auto& obstacle = *copy.getComponent<game::Obstacles>();
    ASSERT_TRUE(obstacle.HealthText);
    const engine::Label& label = *obstacle.HealthText;
    // A copy whose reference still pointed at the authored template's label would fail here, even
    // though the text might look right.
    EXPECT_TRUE(label.transform().isChildOf(copy.transform())) << "the copy's own label";
    EXPECT_TRUE(label.bold);
    EXPECT_GE(label.fontSize, 1.0f) << "about 30 px tall at the distance it is read";
    EXPECT_EQ(label.text, "3");

    obstacle.Interact();
    EXPECT_EQ(label.text, "2");
}

TEST_F(TrackTemplatesTest, SideToSideObstacleSlidesItsWallAndHidesTheOthers) {
    GameObject& copy = place("ObstacleRL");
    auto& slider = *copy.getComponent<game::ObstacleRL>();
    ASSERT_TRUE(slider.WallObs && slider.SpikeObs && slider.SawObs);
    // All three variants are checked, including the two that the first frame leaves inactive.
    for (const GameObject* variant : {&*slider.WallObs, &*slider.SpikeObs, &*slider.SawObs}) {
        EXPECT_TRUE(variant->transform().isChildOf(copy.transform()));
        expectSolidHazard(*variant);
    }
    frames(1);
    EXPECT_TRUE(slider.WallObs->activeSelf());
    EXPECT_FALSE(slider.SpikeObs->activeSelf());
    EXPECT_FALSE(slider.SawObs->activeSelf());
    // The wall must stand exactly 3 from the middle after one frame; the absolute value accepts
    // either side.
    EXPECT_EQ(std::abs(slider.WallObs->transform().localPosition().x), 3.0f);
}

TEST_F(TrackTemplatesTest, PlatformScrollsItsSurface) {
    GameObject& copy = place("Platform");
    frames(1);
    const auto* surface =
        copy.transform().find("Surface")->gameObject().getComponent<engine::MeshRenderer>();
    ASSERT_NE(surface, nullptr);
    // The tiling follows the copy's own length. Its positive sign is the one the backward type
    // gives, while forward would negate it.
    EXPECT_EQ(surface->textureTiling, engine::Vec2(1, copy.transform().lossyScale().z));
    EXPECT_NE(surface->texture, engine::MeshTexture::None);
    // The offset is sampled after start-up, so the later comparison measures scrolling and not the
    // initial reset.
    const float v = surface->textureOffset.y;
    frames(30);
    EXPECT_LT(surface->textureOffset.y, v);
}

TEST_F(TrackTemplatesTest, TrapTurnsAndLiftsItsArm) {
    GameObject& copy = place("Trap");
    const auto& trap = *copy.getComponent<game::Traps>();
    // Three phases are required, but only the modes of the first two are pinned down: a turn, then
    // a lift.
    ASSERT_EQ(trap.Phases.size(), 3u);
    EXPECT_EQ(trap.Phases[0].mode, game::Traps::mode::rotate);
    EXPECT_EQ(trap.Phases[1].mode, game::Traps::mode::move);
    EXPECT_EQ(trap.Phases[0].easeType, engine::Ease::InOutQuad);
    const engine::Transform* arm = copy.transform().find("Arm");
    ASSERT_NE(arm, nullptr);
    expectSolidHazard(arm->gameObject());

    seconds(1.5f);  // waited, turned, resting
    // A quarter turn about the vertical brings the arm's right axis onto the z axis; either
    // direction of turn passes.
    EXPECT_NEAR(std::abs(arm->right().z), 1.0f, 1e-3f) << "turned a quarter turn";
    seconds(0.8f);  // rose, resting at the top
    // This is 2.3 seconds in, counting both waits. The copy itself stands at height 1.
    EXPECT_GT(arm->position().y, 2.5f) << "lifted clear of the kart";
}

}  // namespace
}  // namespace track_test

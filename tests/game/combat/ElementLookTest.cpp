/*
 * Loads the authored "Orb" and "Bullet" templates and checks that a player can tell the elements
 * apart by colour and shape. Colour tests with fixed bands feed one table, kLooks, which both
 * tests walk through. The first test wants a body to fit its own band and none of the other
 * elements' bands, and looks for the cue part where the table asks for one. The second checks the
 * particle trail under a bullet's looks against the same bands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "game/core/OrbTypes.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Primitive;

// Blue must stay below green, so pure white (1, 1, 1) fails. Blue above 0.6 keeps the band clear
// of yellow, which ends at 0.45.
bool warmWhite(const Color& c) {
    return c.x > 0.9f && c.y > 0.85f && c.z > 0.6f && c.z < c.y;
}
// Green below 0.5 parts it from yellow, which needs more than 0.75.
bool orangeRed(const Color& c) {
    return c.x > 0.9f && c.y < 0.5f && c.z < 0.2f;
}
// Red stays under 0.4 while violet needs more than 0.4, so no colour is both.
bool cyan(const Color& c) {
    return c.x < 0.4f && c.y > 0.7f && c.z > 0.9f;
}
// For example (0.6, 0.2, 1) passes; with red at 0.8 it would fail.
bool violet(const Color& c) {
    return c.x > 0.4f && c.x < 0.75f && c.y < 0.35f && c.z > 0.9f;
}
// Serves for cues alone in the table; no element has a yellow body.
bool yellow(const Color& c) {
    return c.x > 0.9f && c.y > 0.75f && c.z < 0.45f;
}

// What tells one element from another on an orb or a bullet, for players who see the colours and
// for those who do not: the body's colour and shape, and the part that is the element's cue.
struct ElementLook {
    game::OrbTypes element;
    bool (*body)(const Color&);
    Primitive bodyShape;
    bool (*cue)(const Color&);  // a part of this colour must be there, nullptr for none
    // Not looked at when cue is nullptr.
    Primitive cueShape;
};
// Fire and Lightning share the yellow cue, so its shape must part them: a sphere for Fire, a box
// for Lightning. Ice is the one box body and needs no cue.
const ElementLook kLooks[] = {
    {game::OrbTypes::Bullet, warmWhite, Primitive::Sphere, nullptr, Primitive::Sphere},
    {game::OrbTypes::Fire, orangeRed, Primitive::Sphere, yellow, Primitive::Sphere},
    {game::OrbTypes::Ice, cyan, Primitive::Box, nullptr, Primitive::Box},
    {game::OrbTypes::Lightning, violet, Primitive::Sphere, yellow, Primitive::Box},
};

class ElementLookTest : public ::testing::TestWithParam<const char*> {
protected:
    // Both registrations must be done before the first template is loaded.
    ElementLookTest() {
        engine::registerEngineComponents();
        game::registerGameComponents();
    }
    const GameObject& look(game::OrbTypes element) {
        const engine::Ref<GameObject> authored = loader.loadTemplate(engine.world(), GetParam());
        const engine::Transform* found =
            authored ? authored->transform().find(game::OrbTypeName(element)) : nullptr;
        // Throws because the fatal gtest assertions work only in functions that return void. The
        // exception fails the test.
        if (!found) throw std::runtime_error("no look for " + std::string(OrbTypeName(element)));
        return found->gameObject();
    }

    // Declared before the engine, so it is already there while the engine is built and outlives
    // it.
    engine::LogRecorder log;
    engine::Engine engine{1};
    engine::SceneLoader loader;
};

TEST_P(ElementLookTest, EachElementHasItsOwnColourAndShapeCue) {
    for (const ElementLook& expected : kLooks) {
        SCOPED_TRACE(game::OrbTypeName(expected.element));
        const GameObject& object = look(expected.element);
        const auto* body = object.getComponent<engine::MeshRenderer>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(expected.body(body->color))
            << body->color.x << ", " << body->color.y << ", " << body->color.z;
        EXPECT_EQ(body->primitive, expected.bodyShape);
        std::vector<engine::MeshRenderer*> parts;
        object.getComponentsInChildren(parts, true);
        // An element without a cue counts as found from the start.
        bool cueFound = expected.cue == nullptr;
        for (const engine::MeshRenderer* part : parts) {
            // The collected parts can include the body itself, which must not pass as its own cue.
            if (part == body || !expected.cue) continue;
            if (expected.cue(part->color) && part->primitive == expected.cueShape) cueFound = true;
        }
        EXPECT_TRUE(cueFound) << "the element's cue part is missing";
        // Guards the bands as well as the templates: if two body bands were widened until they
        // overlap, a body in the overlap would fail here.
        for (const ElementLook& other : kLooks) {
            if (other.element == expected.element) continue;
            EXPECT_FALSE(other.body(body->color))
                << "the body also reads as " << game::OrbTypeName(other.element);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, ElementLookTest, ::testing::Values("Orb", "Bullet"));

// A bullet leaves a short glowing trail of its own element's colour, gone within a fifth of a
// second so it never hides what lies ahead.
TEST(BulletTrailTest, EveryBulletLookTrailsShortlyInItsOwnColour) {
    engine::registerEngineComponents();
    game::registerGameComponents();
    engine::LogRecorder log;
    engine::Engine engine{1};
    engine::SceneLoader loader;
    const engine::Ref<GameObject> bullet = loader.loadTemplate(engine.world(), "Bullet");
    ASSERT_TRUE(bullet);
    for (const ElementLook& expected : kLooks) {
        SCOPED_TRACE(game::OrbTypeName(expected.element));
        const engine::Transform* look = bullet->transform().find(OrbTypeName(expected.element));
        ASSERT_NE(look, nullptr);
        std::vector<engine::ParticleSystem*> trails;
        look->gameObject().getComponentsInChildren(trails, true);
        // Fatal, because trails[0] is read next.
        ASSERT_EQ(trails.size(), 1u);
        const engine::ParticleSystem& trail = *trails[0];
        EXPECT_TRUE(trail.looping && trail.playOnAwake) << "it trails the whole flight";
        EXPECT_GT(trail.emissionRate, 0.0f);
        EXPECT_LE(trail.lifetime, 0.2f);
        EXPECT_FLOAT_EQ(trail.endColor.w, 0.0f) << "it fades out";
        // The trail may start in the body's or the cue's colour, or end in the body's. Yellow thus
        // passes for Fire and for Lightning; unlike the body, a trail is not checked against the
        // other elements.
        const bool ownColour = expected.body(trail.startColor) ||
                               (expected.cue && expected.cue(trail.startColor)) ||
                               expected.body(trail.endColor);
        EXPECT_TRUE(ownColour);
    }
}

}  // namespace

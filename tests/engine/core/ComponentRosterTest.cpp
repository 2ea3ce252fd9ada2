/*
 * Checks that the roster lists the attached MeshRenderers in the order they joined, whatever
 * leaves in between. Objects are made and destroyed through the engine's world, and listed() reads
 * the roster back as names. Destruction waits for flushDestroys(), so each test flushes before it
 * reads. The roster is reached through a static call, so the exact lists also rely on earlier
 * tests' renderers having left with their engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/ComponentRoster.h"
#include "engine/render/MeshRenderer.h"

namespace {

using engine::ComponentRoster;
using engine::GameObject;
using engine::MeshRenderer;

class ComponentRosterTest : public ::testing::Test {
protected:
    MeshRenderer& add(const char* name) {
        return engine.world().createObject(name).addComponent<MeshRenderer>();
    }
    // Takes the whole object, and the renderer with it.
    void destroy(MeshRenderer& renderer) { engine.world().destroy(renderer.gameObject()); }
    std::vector<std::string> listed() {
        std::vector<std::string> names;
        for (const MeshRenderer* r : ComponentRoster<MeshRenderer>::all())
            names.push_back(r->gameObject().name());
        return names;
    }
    engine::Engine engine{7};
};

TEST_F(ComponentRosterTest, RemovalsKeepTheOthersInAttachOrder) {
    add("A");
    MeshRenderer& b = add("B");
    MeshRenderer& c = add("C");
    add("D");
    // Two neighbours leave in one flush. Once B is out, an index noted earlier for C would point
    // at D.
    destroy(b);
    destroy(c);
    engine.world().flushDestroys();
    EXPECT_EQ(listed(), (std::vector<std::string>{"A", "D"}));
    add("E");
    EXPECT_EQ(listed(), (std::vector<std::string>{"A", "D", "E"}));
}

// Components that leave between two reads, with others joining meanwhile: what is listed is
// always exactly what is attached, in the order it joined.
TEST_F(ComponentRosterTest, LeavingAndJoiningBetweenReads) {
    MeshRenderer& a = add("A");
    add("B");
    destroy(a);
    engine.world().flushDestroys();
    MeshRenderer& c = add("C");
    add("D");
    destroy(c);
    engine.world().flushDestroys();
    // The first read comes after four have joined and two have left, so all of that has to be
    // settled by now.
    EXPECT_EQ(listed(), (std::vector<std::string>{"B", "D"}));
    MeshRenderer& e = add("E");
    EXPECT_EQ(listed(), (std::vector<std::string>{"B", "D", "E"}));
    destroy(e);
    engine.world().flushDestroys();
    EXPECT_EQ(listed(), (std::vector<std::string>{"B", "D"}));
}

// A scene's teardown takes a whole object full of renderers, and a lone component can go on its
// own.
TEST_F(ComponentRosterTest, ManyOnOneObjectAndALoneComponent) {
    GameObject& crowded = engine.world().createObject("Crowded");
    for (int i = 0; i < 100; ++i) crowded.addComponent<MeshRenderer>();
    MeshRenderer& kept = add("Kept");
    MeshRenderer& lone = add("Lone");
    // Passing the component picks the overload that removes it alone, unlike the fixture's
    // destroy().
    engine.world().destroy(lone);
    engine.world().destroy(crowded);
    engine.world().flushDestroys();
    // Kept joined between the crowd and Lone, so renderers leave on both sides of it in the same
    // flush.
    ASSERT_EQ(listed(), (std::vector<std::string>{"Kept"}));
    EXPECT_EQ(ComponentRoster<MeshRenderer>::all().front(), &kept);
}

}  // namespace

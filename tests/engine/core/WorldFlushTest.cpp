#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace {

using engine::GameObject;

std::vector<std::string> destroyed;

// Destroys `next` from its own destroy step.
class Chain : public engine::Behaviour {
public:
    engine::Ref<GameObject> next;
    void OnDestroy() override {
        destroyed.push_back(gameObject().name());
        if (GameObject* n = next.get()) n->world().destroy(*n);
    }
};

// Moves `piece` to the top level from its own destroy step.
class Detacher : public engine::Behaviour {
public:
    engine::Transform* piece = nullptr;
    void OnDestroy() override { piece->setParent(nullptr, false); }
};

// Notes, in its destroy step, whether a handle to its object already reads as absent.
class Witness : public engine::Behaviour {
public:
    void OnDestroy() override {
        destroyed.push_back(gameObject().name() +
                            (engine::Ref(&gameObject()).get() ? " alive" : " absent"));
    }
};

// Notes its object's name as it is freed.
class FreeWitness : public engine::Component {
protected:
    void onDetach() override { freed.push_back(gameObject().name()); }

public:
    static inline std::vector<std::string> freed;
};

class WorldFlushTest : public ::testing::Test {
protected:
    void SetUp() override { destroyed.clear(); }
    engine::World& world() { return engine.world(); }
    engine::Engine engine{7};
};

// A destroy step that destroys another object: that one's destroy step runs too, in the same
// flush, and both are gone from the world afterwards, whatever their places in it.
TEST_F(WorldFlushTest, ADestroyStepThatDestroysAnotherRetiresAndFreesItToo) {
    GameObject& keep = world().createObject("Keep");
    GameObject& last = world().createObject("Last");
    last.addComponent<Chain>();
    GameObject& first = world().createObject("First", &keep.transform());
    first.addComponent<Chain>().next = engine::Ref(&last);
    world().createObject("After");
    world().destroy(first);
    world().flushDestroys();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"First", "Last"}));
    EXPECT_EQ(world().objectCount(), 2u);
    EXPECT_EQ(world().find("Last"), nullptr);
    EXPECT_EQ(world().find("After")->name(), "After");
    EXPECT_EQ(keep.transform().childCount(), 0u);
    ASSERT_EQ(world().roots().size(), 2u);
    EXPECT_EQ(world().roots()[0], &keep);
}

// A destroy step that lifts an object already retired in the same flush to the top level: it is
// freed with the rest, so the world's roots must not keep it.
TEST_F(WorldFlushTest, AnObjectMadeARootAfterItsDestroyStepsLeavesTheRootsWhenFreed) {
    GameObject& keep = world().createObject("Keep");
    GameObject& holder = world().createObject("Holder", &keep.transform());
    GameObject& piece = world().createObject("Piece", &holder.transform());
    GameObject& lifter = world().createObject("Lifter", &keep.transform());
    lifter.addComponent<Detacher>().piece = &piece.transform();
    world().destroy(holder);
    world().destroy(lifter);
    world().flushDestroys();
    EXPECT_EQ(world().objectCount(), 1u);
    EXPECT_EQ(world().roots(), (std::vector<GameObject*>{&keep}));
    EXPECT_EQ(keep.transform().childCount(), 0u);
}

// What joins an object after its destroy was asked for, before the end of the frame, goes with it:
// its destroy steps see it already gone, as those of the object's own parts do.
TEST_F(WorldFlushTest, WhatJoinsADestroyedObjectBeforeTheFlushGoesWithIt) {
    struct Case {
        const char* what;
        void (*join)(engine::World&, GameObject& destroyedHolder);
    };
    const std::vector<Case> cases = {
        {"a child made under it",
         [](engine::World& w, GameObject& holder) {
             w.createObject("Late", &holder.transform()).addComponent<Witness>();
         }},
        {"a root moved under it",
         [](engine::World& w, GameObject& holder) {
             GameObject& late = w.createObject("Late");
             late.addComponent<Witness>();
             late.transform().setParent(&holder.transform());
         }},
        {"a component added to it",
         [](engine::World&, GameObject& holder) { holder.addComponent<Witness>(); }},
    };
    for (const Case& c : cases) {
        destroyed.clear();
        engine::Engine fresh{7};
        engine::World& w = fresh.world();
        GameObject& keep = w.createObject("Keep");
        GameObject& holder = w.createObject("Holder", &keep.transform());
        w.destroy(holder);
        c.join(w, holder);
        w.flushDestroys();
        ASSERT_EQ(destroyed.size(), 1u) << c.what;
        EXPECT_EQ(destroyed[0].substr(destroyed[0].find(' ') + 1), "absent") << c.what;
        EXPECT_EQ(w.objectCount(), 1u) << c.what;
        EXPECT_EQ(w.roots(), (std::vector<GameObject*>{&keep})) << c.what;
    }
}

// Objects go in the order they were made, whatever the order they were destroyed in: freeing
// hands back their contact volumes, whose reuse orders the contacts of the objects made next.
TEST_F(WorldFlushTest, ObjectsAreFreedInTheOrderTheyWereMade) {
    const std::vector<std::vector<std::string>> destroyOrders{
        {"A", "B", "C", "D"}, {"D", "C", "B", "A"}, {"C", "A", "D", "B"}, {"B", "D"}};
    for (const auto& order : destroyOrders) {
        SCOPED_TRACE(order.front() + "...");
        std::map<std::string, GameObject*> made;
        for (const char* name : {"A", "B", "C", "D"}) {
            GameObject& object = world().createObject(name);
            object.addComponent<FreeWitness>();
            made[name] = &object;
        }
        FreeWitness::freed.clear();
        for (const std::string& name : order) world().destroy(*made[name]);
        world().flushDestroys();
        std::vector<std::string> expected = order;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FreeWitness::freed, expected);
        world().unloadScene();
    }
}

// Many rounds of creating and destroying: the world lists exactly what is alive, in creation
// order, however often its freed places are reused.
TEST_F(WorldFlushTest, CreatingAndDestroyingOverManyFramesKeepsCreationOrder) {
    std::vector<GameObject*> alive;
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 5; ++i)
            alive.push_back(
                &world().createObject("R" + std::to_string(round) + "." + std::to_string(i)));
        // The oldest three go each round.
        for (int i = 0; i < 3; ++i) world().destroy(*alive[static_cast<std::size_t>(i)]);
        alive.erase(alive.begin(), alive.begin() + 3);
        world().flushDestroys();
        ASSERT_EQ(world().objectCount(), alive.size());
    }
    for (const GameObject* root : world().roots()) EXPECT_FALSE(root->isDestroyed());
    ASSERT_EQ(world().roots().size(), alive.size());
    for (std::size_t i = 0; i < alive.size(); ++i) EXPECT_EQ(world().roots()[i], alive[i]);
    EXPECT_EQ(world().find(alive.front()->name()), alive.front());
}

// Re-parenting lists an object among the roots exactly while it has no parent, at the end when
// it becomes one, and leaves the others in their order; assets never join the list.
TEST_F(WorldFlushTest, RootsFollowReparentingInOrder) {
    struct Move {
        const char* object;
        const char* parent;  // nullptr: to the top level
    };
    struct Case {
        const char* what;
        std::vector<Move> moves;
        std::vector<std::string> roots;
    };
    const std::vector<Case> cases = {
        {"a root moved under another leaves the list", {{"B", "A"}}, {"A", "C", "Pool"}},
        {"a child moved to the top level joins at the end",
         {{"Child", nullptr}},
         {"A", "B", "C", "Pool", "Child"}},
        {"a root moved to the top level again is listed once",
         {{"C", nullptr}},
         {"A", "B", "C", "Pool"}},
        {"copies handed out and returned in turn",
         {{"Child", nullptr}, {"B", "Pool"}, {"Child", "Pool"}, {"B", nullptr}, {"A", "C"}},
         {"C", "Pool", "B"}},
        {"a child handed between parents stays off the list",
         {{"Child", "B"}, {"Child", "C"}},
         {"A", "B", "C", "Pool"}},
        {"an asset moved to the top level stays off the list",
         {{"AssetChild", nullptr}, {"AssetChild", "A"}},
         {"A", "B", "C", "Pool"}},
    };
    for (const Case& c : cases) {
        engine::Engine fresh{7};
        engine::World& w = fresh.world();
        std::map<std::string, GameObject*> named;
        for (const char* name : {"A", "B", "C", "Pool"}) named[name] = &w.createObject(name);
        named["Child"] = &w.createObject("Child", &named["A"]->transform());
        GameObject& asset = w.createAsset("Asset");
        named["AssetChild"] = &w.createAsset("AssetChild", &asset.transform());
        for (const Move& move : c.moves) {
            named[move.object]->transform().setParent(move.parent ? &named[move.parent]->transform()
                                                                  : nullptr);
        }
        std::vector<std::string> roots;
        for (const GameObject* root : w.roots()) roots.push_back(root->name());
        EXPECT_EQ(roots, c.roots) << c.what;
    }
}

}  // namespace

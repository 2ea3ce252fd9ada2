/*
 * Checks how a tree of transforms turns local position, rotation and scale into world values and
 * back, and how the tree itself may be changed. World values are worked out through the chain of
 * parents and kept, so a later edit must mark them as out of date. Several tests therefore mix
 * edits with reads whose result is dropped, since a read changes what is up to date and so what
 * the next move has to reach. The rest cover changes of parent, lookup, the top-level list and
 * switching off.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "support/ExpectNear.h"

namespace {

using engine::Vec3;

void expectNear(const Vec3& a, const Vec3& b, const char* what) {
    SCOPED_TRACE(what);
    testing_support::expectNear(a, b);
}

class TransformTest : public ::testing::Test {
protected:
    // Must stay ahead of world, which is bound to a part of it; members are set up in the order
    // they are declared.
    engine::Engine engine{1};
    engine::World& world = engine.world();
};

TEST_F(TransformTest, EulerOrderAndHandedness) {
    auto& o = world.createObject("O");
    // Forward is +z when unturned, so a yaw of 90 takes (0, 0, 1) to (1, 0, 0).
    o.transform().setEulerAngles({0, 90, 0});
    expectNear(o.transform().forward(), {1, 0, 0}, "a positive yaw turns forward to the right");
    o.transform().setEulerAngles({-30, 0, 0});
    EXPECT_GT(o.transform().forward().y, 0.4f) << "a negative pitch is nose up";
    o.transform().setEulerAngles({20, 30, 40});
    expectNear(o.transform().eulerAngles(), {20, 30, 40}, "Euler angles round-trip");
}

TEST_F(TransformTest, WorldValuesFollowARotatedScaledParent) {
    auto& parent = world.createObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale(Vec3(2));
    auto& child = world.createObject("Child", &parent.transform());
    child.transform().setLocalPosition({0, 0, 1});
    // From the inside out: (0, 0, 1) doubled is (0, 0, 2), the yaw turns that to (2, 0, 0), and
    // the parent's place adds 10 to x.
    expectNear(child.transform().position(), {12, 0, 0}, "local z of a yawed, doubled parent");
    expectNear(child.transform().lossyScale(), Vec3(2), "scale multiplies down");

    child.transform().setPosition({10, 5, 0});
    // The way back undoes the parent in reverse: (10, 5, 0) less (10, 0, 0) is (0, 5, 0), which
    // the yaw about y leaves alone, and halving gives 2.5.
    expectNear(child.transform().localPosition(), {0, 2.5f, 0}, "setting world keeps the parent");
    parent.transform().setPosition({0, 0, 0});
    expectNear(child.transform().position(), {0, 5, 0}, "moving the parent carries the child");
}

// Three levels, each turned and stretched unevenly: every world value matches the product of
// the textbook translate-rotate-scale matrices.
TEST_F(TransformTest, DeepChainsComposeLikeTheFullMatrixProduct) {
    struct Level {
        Vec3 position, euler, scale;
    };
    const Level levels[] = {{{3, -1, 2}, {10, 40, -5}, {1, 2, 0.5f}},
                            {{0.5f, 4, -2}, {-30, 15, 70}, {3, 0.25f, 1}},
                            {{-1, 0, 6}, {80, -45, 20}, {0.5f, 1.5f, 2}}};
    engine::Transform* parent = nullptr;
    engine::Mat4 expected(1.0f);
    for (const Level& level : levels) {
        engine::Transform& t = world.createObject("Level", parent).transform();
        t.setLocalPosition(level.position);
        t.setLocalEulerAngles(level.euler);
        t.setLocalScale(level.scale);
        // The level's own matrix goes on the right, so a point meets the leaf's scale first and
        // the root's translation last. The rotation is read back from the transform, so this
        // compares how levels combine and not how Euler angles become a rotation.
        expected = expected * glm::translate(engine::Mat4(1.0f), level.position) *
                   glm::mat4_cast(t.localRotation()) * glm::scale(engine::Mat4(1.0f), level.scale);
        parent = &t;
    }
    const engine::Mat4& actual = parent->localToWorld();
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], 1e-4f) << c << r;
    }
    expectNear(parent->position(), Vec3(expected[3]), "position is the last column");
    expectNear(parent->transformPoint({1, 1, 1}), Vec3(expected * engine::Vec4(1, 1, 1, 1)),
               "points go through the whole chain");
}

// World values are cached and a move alone refreshes only the position. Whatever the order of
// edits and reads along a chain, every world value must equal, to the bit, what a chain given
// the same locals and read only at the end works out.
TEST_F(TransformTest, CachedWorldValuesMatchAFreshChainWhateverTheOrderOfEditsAndReads) {
    // Level 0 is the root and 2 the leaf. Read uses no value and is the only kind not applied to
    // the chain it is compared with.
    enum class Edit { Position, Euler, Scale, Read };
    struct Step {
        int level;
        Edit edit;
        Vec3 value;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"the root moves, then turns",
         {{2, Edit::Read, {}},
          {0, Edit::Position, {1, 2, 3}},
          {2, Edit::Read, {}},
          {0, Edit::Euler, {0, 35, 10}}}},
        {"a move read halfway down, then a turn above it",
         {{2, Edit::Read, {}},
          {1, Edit::Position, {0, 1, 4}},
          {1, Edit::Read, {}},
          {0, Edit::Euler, {20, 0, -15}}}},
        {"a turn read, then only a move",
         {{0, Edit::Euler, {0, 50, 0}}, {2, Edit::Read, {}}, {0, Edit::Position, {-3, 0, 7}}}},
        {"a move, then a scale on the same node",
         {{2, Edit::Read, {}}, {1, Edit::Position, {2, 0, 0}}, {1, Edit::Scale, {2, 0.5f, 3}}}},
        {"the leaf moves while its parent turns",
         {{2, Edit::Read, {}},
          {2, Edit::Position, {0, 0, -2}},
          {1, Edit::Euler, {0, 0, 90}},
          {2, Edit::Read, {}},
          {2, Edit::Position, {1, 1, 1}}}},
        {"a scale above a moved, read leaf",
         {{2, Edit::Position, {4, 0, 1}}, {2, Edit::Read, {}}, {0, Edit::Scale, {1, 3, 1}}}},
        {"the root moves again and again, the leaf read in between",
         {{0, Edit::Position, {1, 0, 0}},
          {2, Edit::Read, {}},
          {0, Edit::Position, {2, 0, 0}},
          {2, Edit::Read, {}},
          {0, Edit::Euler, {0, 15, 0}},
          {2, Edit::Read, {}},
          {0, Edit::Position, {3, 0, 0}}}},
        {"the root moves twice, only the middle read in between",
         {{2, Edit::Read, {}},
          {0, Edit::Position, {1, 0, 0}},
          {1, Edit::Read, {}},
          {0, Edit::Position, {0, 2, 0}},
          {1, Edit::Read, {}},
          {0, Edit::Euler, {5, 0, 0}}}},
    };
    // Every level is turned and stretched unevenly, so that an edit to a parent's rotation or
    // scale reaches the world values of what hangs below it, and a stale one shows as a
    // difference.
    auto makeChain = [this] {
        std::vector<engine::Transform*> chain;
        engine::Transform* parent = nullptr;
        for (const Vec3 start : {Vec3(1, 0, 2), Vec3(0.5f, 3, -1), Vec3(-2, 1, 0.25f)}) {
            engine::Transform& t = world.createObject("Level", parent).transform();
            t.setLocalPosition(start);
            t.setLocalEulerAngles({10, -20, 30});
            t.setLocalScale({1.5f, 1, 0.75f});
            chain.push_back(&t);
            parent = &t;
        }
        return chain;
    };
    auto apply = [](engine::Transform& t, const Step& step) {
        switch (step.edit) {
            case Edit::Position:
                t.setLocalPosition(step.value);
                break;
            case Edit::Euler:
                t.setLocalEulerAngles(step.value);
                break;
            case Edit::Scale:
                t.setLocalScale(step.value);
                break;
            case Edit::Read:
                t.position();
                break;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<engine::Transform*> read = makeChain();
        const std::vector<engine::Transform*> fresh = makeChain();
        // Take the case that turns the root, reads the leaf and moves the root: one chain has
        // worked out world values with the turn before the move comes, the other gets both edits
        // unread. Equal results mean that the move did not leave anything outdated from the
        // earlier read in use.
        for (const Step& step : c.steps) {
            apply(*read[step.level], step);
            if (step.edit != Edit::Read) apply(*fresh[step.level], step);
        }
        for (std::size_t level = 0; level < read.size(); ++level) {
            SCOPED_TRACE(level);
            // The position comes first, so a rotation, scale or matrix that this read wrongly
            // marked as fresh would be caught by the lines after it.
            EXPECT_EQ(read[level]->position(), fresh[level]->position());
            EXPECT_EQ(read[level]->rotation(), fresh[level]->rotation());
            EXPECT_EQ(read[level]->lossyScale(), fresh[level]->lossyScale());
            EXPECT_EQ(read[level]->localToWorld(), fresh[level]->localToWorld());
        }
    }
}

// Reads the place of every moved object it hears of, as any listener may: a child's place is
// then read in the middle of its parent's move.
class PlaceReader final : public engine::MoveListener {
public:
    void objectMoved(engine::GameObject& object) override { (void)object.transform().position(); }
};

// A child that is read while its parent moves, or that joins a parent moved and not read since,
// still follows the parent's next moves.
TEST_F(TransformTest, ChildrenReadDuringAMoveOrAddedAfterItFollowTheNextMove) {
    PlaceReader reader;
    world.addMoveListener(reader);
    engine::Transform& parent = world.createObject("Parent").transform();
    engine::Transform& heard = world.createObject("Heard", &parent).transform();
    heard.setLocalPosition({0, 1, 0});
    // Only watched objects are reported to listeners, so without this the reader would not run for
    // the child.
    heard.gameObject().watchMovement(1);
    (void)heard.position();
    // In each round the listener reads the child during the parent's move, then the check reads it
    // again. The mid-move read must neither leave an old place in the cache nor cut the child off
    // from the second move: local (0, 1, 0) gives (2, 1, 0), then (5, 1, 0).
    for (const float x : {2.0f, 5.0f}) {
        SCOPED_TRACE(x);
        parent.setLocalPosition({x, 0, 0});
        expectNear(heard.position(), {x, 1, 0}, "a child read by a listener during the move");
    }

    // The reader is a local of this test and the world outlives it, so it is taken off before the
    // test ends.
    world.removeMoveListener(reader);

    engine::Transform& holder = world.createObject("Holder").transform();
    (void)holder.position();
    holder.setLocalPosition({7, 0, 0});
    // The holder was read, then moved, and the test does not read it again, so the child joins a
    // parent whose own world place is out of date.
    engine::Transform& late = world.createObject("Late", &holder).transform();
    late.setLocalPosition({0, 0, 3});
    expectNear(late.position(), {7, 0, 3}, "a child added after a move");
    holder.setLocalPosition({9, 0, 0});
    expectNear(late.position(), {9, 0, 3}, "the same child after the next move");
}

// A node moved again and again looks only at the children read since its last move: every one
// of them, however many were read and whichever of them or their siblings left meanwhile, follows
// the next move.
TEST_F(TransformTest, EveryChildReadSinceTheLastMoveFollowsTheNext) {
    enum class Do { Read, MoveIt, Unparent, Destroy };
    struct Step {
        Do what;
        int child;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"one read", {{Do::Read, 1}}},
        {"two read", {{Do::Read, 0}, {Do::Read, 4}}},
        {"more read than a node keeps track of", {{Do::Read, 0}, {Do::Read, 2}, {Do::Read, 3}}},
        {"read, moved on its own and read again",
         {{Do::Read, 2}, {Do::MoveIt, 2}, {Do::Read, 2}, {Do::Read, 3}}},
        {"read, then an earlier sibling leaves", {{Do::Read, 3}, {Do::Unparent, 1}}},
        {"read, then an earlier sibling is destroyed", {{Do::Read, 3}, {Do::Destroy, 0}}},
        {"read after an earlier sibling left", {{Do::Unparent, 0}, {Do::Read, 2}}},
        {"the first of two read leaves", {{Do::Read, 1}, {Do::Read, 3}, {Do::Unparent, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Transform& parent = world.createObject("Parent").transform();
        std::vector<engine::Transform*> children;
        for (int i = 0; i < 5; ++i) {
            children.push_back(&world.createObject("Child", &parent).transform());
            // Each child's y is its index, so a place taken from the wrong sibling would show.
            children.back()->setLocalPosition({0, static_cast<float>(i), 0});
        }
        std::vector<bool> gone(children.size(), false);
        for (engine::Transform* child : children) (void)child->position();
        parent.setLocalPosition({1, 0, 0});  // every child lags from here on
        for (const Step& step : c.steps) {
            engine::Transform& child = *children[step.child];
            switch (step.what) {
                case Do::Read:
                    (void)child.position();
                    break;
                case Do::MoveIt:
                    // Child 2 goes from (0, 2, 0) to (0, 2, 1), so after the move to x = 4 it is
                    // expected at (4, 2, 1).
                    child.setLocalPosition(child.localPosition() + Vec3(0, 0, 1));
                    break;
                case Do::Unparent:
                    child.setParent(nullptr);
                    gone[step.child] = true;
                    break;
                case Do::Destroy:
                    world.destroy(child.gameObject());
                    // destroy() alone leaves the object in place until the flush; flushing here
                    // makes the child leave before the next move, and its pointer must not be used
                    // afterwards, which is what the gone flag guards.
                    world.flushDestroys();
                    gone[step.child] = true;
                    break;
            }
        }
        // The first move must reach the children read in the steps. The checks then read every
        // child that is left, so the second move starts with all of them up to date, as many as
        // five.
        for (const float x : {4.0f, 9.0f}) {
            parent.setLocalPosition({x, 0, 0});
            for (std::size_t i = 0; i < children.size(); ++i) {
                if (gone[i]) continue;
                SCOPED_TRACE(i);
                const Vec3 local = children[i]->localPosition();
                expectNear(children[i]->position(), Vec3(x, local.y, local.z), "after the move");
            }
        }
    }
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacement) {
    auto& a = world.createObject("A");
    a.transform().setPosition({1, 2, 3});
    a.transform().setEulerAngles({0, 45, 0});
    a.transform().setLocalScale({2, 2, 2});
    auto& b = world.createObject("B");
    b.transform().setPosition({5, 0, 0});
    b.transform().setEulerAngles({0, 30, 0});
    const Vec3 position = b.transform().position();
    const Vec3 forward = b.transform().forward();
    // The second argument is left at its default, which keeps the world placement by working out
    // new locals; with a parent scale of 2, b's local scale has to become 0.5.
    b.transform().setParent(&a.transform());
    expectNear(b.transform().position(), position, "position kept");
    expectNear(b.transform().forward(), forward, "rotation kept");
    expectNear(b.transform().lossyScale(), Vec3(1), "scale kept");
    // Here the locals stay as they were under a, about (2.47, -1, 0.35), and b jumps there from
    // (5, 0, 0).
    b.transform().setParent(nullptr, false);
    expectNear(b.transform().position(), b.transform().localPosition(),
               "without keeping: local becomes world");
}

TEST_F(TransformTest, ChildrenByIndexAndPathAndNoCycles) {
    auto& root = world.createObject("Root");
    auto& first = world.createObject("First", &root.transform());
    auto& second = world.createObject("Second", &root.transform());
    auto& leaf = world.createObject("Leaf", &second.transform());
    EXPECT_EQ(root.transform().childCount(), 2u);
    EXPECT_EQ(root.transform().child(0), &first.transform());
    EXPECT_EQ(root.transform().child(1), &second.transform());
    EXPECT_EQ(root.transform().child(2), nullptr);
    EXPECT_EQ(root.transform().find("Second/Leaf"), &leaf.transform());
    EXPECT_EQ(root.transform().find("Second/Nope"), nullptr);
    EXPECT_EQ(world.find("Root/Second/Leaf"), &leaf);
    // The call is refused outright: root stays at the top level, which keeps walks up or down the
    // tree finite.
    root.transform().setParent(&leaf.transform());
    EXPECT_EQ(root.transform().parent(), nullptr) << "a node never goes under its own descendant";
}

TEST_F(TransformTest, TheTopLevelListFollowsEveryChangeOfParent) {
    using List = std::vector<engine::GameObject*>;
    auto& a = world.createObject("A");
    auto& b = world.createObject("B");
    auto& made = world.createObject("Made", &a.transform());
    auto& asset = world.createAsset("Asset");
    EXPECT_EQ(world.roots(), (List{&a, &b})) << "made under a parent, never listed";
    b.transform().setParent(&made.transform());
    EXPECT_EQ(world.roots(), (List{&a}));
    b.transform().setParent(nullptr);
    made.transform().setParent(nullptr);
    EXPECT_EQ(world.roots(), (List{&a, &b, &made}));
    b.transform().setParent(&made.transform());
    made.transform().setParent(&a.transform());
    EXPECT_EQ(world.roots(), (List{&a})) << "each listed once, so each leaves at once";
    asset.transform().setParent(&a.transform());
    asset.transform().setParent(nullptr);
    EXPECT_EQ(world.roots(), (List{&a})) << "assets are never listed";
    world.destroy(b);
    // b sits under made and is already marked for destruction but not yet flushed, so it can still
    // be reached; moving it to the top level now must not leave an entry that points at a dead
    // object.
    b.transform().setParent(nullptr);
    world.flushDestroys();
    EXPECT_EQ(world.roots(), (List{&a})) << "destroyed, then moved to the top level";
}

TEST_F(TransformTest, InactiveParentMakesChildrenInactiveInTheHierarchy) {
    auto& root = world.createObject("Root");
    auto& child = world.createObject("Child", &root.transform());
    root.setActive(false);
    // Switching the root off leaves the child's own flag alone, which is why switching the root on
    // again is enough to bring the child back.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    root.setActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
}

}  // namespace

/*
 * Pins down how the object pool hands out, takes back and delays the return of copies of listed
 * templates. A test fills the fixture's entries with list() and then calls loadScene(), whose
 * scene builder hands those entries to the pool, so listing has to come first. A copy then leaves
 * its template's idle list through GetObject or GetPooledObject and comes back through
 * ReturnPooledObject or ReturnToPool. Along that path the tests compare the idle list, the copy's
 * active flag, its parent and its placement.
 */
#include <gtest/gtest.h>
#include "support/ExpectNear.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "game/services/PoolFixture.h"

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

// Used by the rotation check below; expectNear is called without a tolerance.
constexpr float kTolerance = 1e-4f;

using testing_support::expectNear;

// A unit quaternion and its negation are the same rotation, so the sign of the dot product is
// dropped: (1,0,0,0) against (-1,0,0,0) gives -1 and passes. The dot product is the cosine of half
// the angle between the two, so the tolerance lets through about 1.6 degrees. Both arguments must
// have unit length.
void expectSameRotation(const Quat& actual, const Quat& expected) {
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, kTolerance);
}

class ObjectPoolTest : public testing_support::PoolFixture {
protected:
    // The template stands away from the origin so that a copy still at the template's placement
    // can be told from one that was reset to zero.
    ObjectPoolTest() : bullet(makeTemplate("Bullet")) { bullet.transform().setPosition({0, 0, 4}); }
    GameObject& bullet;
};

TEST_F(ObjectPoolTest, PrewarmParksInactiveCopiesNamedLikeTheTemplateUnderTheRoot) {
    list(bullet, 3);
    loadScene();

    ASSERT_TRUE(pool().poolParent);
    EXPECT_EQ(poolRoot().name(), "Object Pool");
    EXPECT_EQ(poolRoot().transform().parent(), nullptr);
    const auto parked = idle(bullet);
    ASSERT_EQ(parked.size(), 3u);
    for (GameObject* copy : parked) {
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, &bullet);
        EXPECT_EQ(copy->name(), "Bullet");
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform().parent(), &poolRoot().transform());
        expectNear(copy->transform().position(), {0, 0, 4});  // the template's own placement
    }
}

TEST_F(ObjectPoolTest, HandsOutParkedCopiesFirstInFirstOut) {
    list(bullet, 3);
    loadScene();
    // Taken before the first GetObject, because idle() reads the live list and that is empty after
    // three takes.
    const auto parked = idle(bullet);

    GameObject* first = pool().GetObject(bullet);
    GameObject* second = pool().GetObject(bullet);
    GameObject* third = pool().GetObject(bullet);

    EXPECT_EQ(first, parked[0]);
    EXPECT_EQ(second, parked[1]);
    EXPECT_EQ(third, parked[2]);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_TRUE(idle(bullet).empty());

    // Going back as third, first tells a queue from the alternatives: a stack, or a pool that kept
    // the order of creation, would hand out first before third.
    pool().ReturnPooledObject(*third);
    pool().ReturnPooledObject(*first);
    EXPECT_EQ(pool().GetObject(bullet), third);
    EXPECT_EQ(pool().GetObject(bullet), first);
}

TEST_F(ObjectPoolTest, EmptyListGrowsByOneCopyThatIsReusedAfterItsReturn) {
    // A size of 0 still registers a list, so GetObjectPool gives an empty list here, where an
    // unlisted template gets null.
    list(bullet, 0);
    loadScene();
    ASSERT_NE(pool().GetObjectPool(bullet), nullptr);
    EXPECT_TRUE(idle(bullet).empty());

    GameObject* made = pool().GetObject(bullet);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Bullet");
    EXPECT_TRUE(made->activeInHierarchy());
    EXPECT_EQ(made->transform().parent(), nullptr);
    expectNear(made->transform().position(), {0, 0, 4});
    EXPECT_TRUE(idle(bullet).empty());

    pool().ReturnPooledObject(*made);
    EXPECT_EQ(pool().GetObject(bullet), made);
}

TEST_F(ObjectPoolTest, ReturnedCopyIsParkedAtTheOriginAndKeepsItsScale) {
    list(bullet, 1);
    loadScene();
    GameObject& holder = world().createObject("Holder");
    holder.transform().setPosition({5, 1, 2});
    // The copy is moved, turned and put under a holder so that each part of the reset on return
    // shows up as a change.
    GameObject* copy = pool().GetPooledObject(bullet, {3, 4, 5}, engine::quatFromEuler({0, 90, 0}),
                                              &holder.transform());
    copy->transform().setLocalScale({2, 3, 4});

    pool().ReturnPooledObject(*copy);

    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform().parent(), &poolRoot().transform());
    expectNear(copy->transform().position(), {0, 0, 0});
    expectSameRotation(copy->transform().rotation(), Quat(1, 0, 0, 0));
    expectNear(copy->transform().lossyScale(), {2, 3, 4});
    EXPECT_EQ(idle(bullet), std::vector<GameObject*>{copy});
}

TEST_F(ObjectPoolTest, ReturnOfAnUnknownNameIsRefusedAndLeavesTheObjectWhereItWas) {
    list(bullet, 1);
    loadScene();
    GameObject& holder = world().createObject("Holder");
    GameObject& stranger = world().createObject("bullet", &holder.transform());  // case differs
    stranger.transform().setPosition({1, 2, 3});

    // The name lookup must fail before anything is touched: active flag, parent and position are
    // all compared with their values from before the call.
    pool().ReturnPooledObject(stranger);

    EXPECT_TRUE(errorLogged());
    EXPECT_TRUE(stranger.activeSelf());
    EXPECT_EQ(stranger.transform().parent(), &holder.transform());
    expectNear(stranger.transform().position(), {1, 2, 3});
    EXPECT_EQ(idle(bullet).size(), 1u);
}

TEST_F(ObjectPoolTest, SameTemplateListedTwiceServesTheLaterList) {
    list(bullet, 2);
    list(bullet, 3);
    loadScene();
    ASSERT_EQ(poolRoot().transform().childCount(), 5u);
    const auto later = idle(bullet);
    ASSERT_EQ(later.size(), 3u);
    std::vector<GameObject*> earlier;
    // The first entry's copies can't be reached through idle(), which shows the later list, so
    // they are found by elimination: 5 children less the 3 in the later list leaves 2.
    for (engine::Transform* child : poolRoot().transform().children()) {
        if (std::find(later.begin(), later.end(), &child->gameObject()) == later.end())
            earlier.push_back(&child->gameObject());
    }
    ASSERT_EQ(earlier.size(), 2u);

    std::vector<GameObject*> taken;
    // One take more than the later list holds. The fourth must not fall back on the 2 copies of
    // the first entry, which stay parked for good.
    for (int i = 0; i < 4; ++i) taken.push_back(pool().GetObject(bullet));

    EXPECT_EQ(std::vector<GameObject*>(taken.begin(), taken.begin() + 3), later);
    for (GameObject* copy : earlier) {
        EXPECT_NE(taken[3], copy);
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform().parent(), &poolRoot().transform());
    }
}

TEST_F(ObjectPoolTest, TemplatesSharingANameTakeReturnsToTheFirstListed) {
    GameObject& first = makeTemplate("Twin");
    GameObject& second = makeTemplate("Twin");
    list(first, 0);
    list(second, 1);
    loadScene();

    // A return finds its list by the copy's name, and both templates are called Twin. The copy
    // made for the second therefore lands in the first one's list, which started empty, and the
    // second one's list stays empty.
    GameObject* copy = pool().GetObject(second);
    EXPECT_EQ(pool().FindPrefabFromObject(*copy), &first);
    pool().ReturnPooledObject(*copy);

    EXPECT_EQ(idle(first), std::vector<GameObject*>{copy});
    EXPECT_TRUE(idle(second).empty());
}

TEST_F(ObjectPoolTest, UnlistedTemplateGetsNothing) {
    GameObject& unlisted = makeTemplate("Stray");
    list(bullet, 1);
    loadScene();

    // The silent call has to come first: errorLogged() looks at every line recorded so far, so
    // after the GetPooledObject call below it could no longer show that GetObject logs nothing.
    EXPECT_EQ(pool().GetObject(unlisted), nullptr);
    EXPECT_FALSE(errorLogged());
    EXPECT_EQ(pool().GetObjectPool(unlisted), nullptr);

    EXPECT_EQ(pool().GetPooledObject(unlisted, {1, 2, 3}, Quat(1, 0, 0, 0), nullptr), nullptr);
    EXPECT_TRUE(errorLogged());
}

TEST_F(ObjectPoolTest, EntryWithoutTemplateIsSkippedWithAnError) {
    list(bullet, 1);
    entries.push_back({nullptr, 4});
    loadScene();

    EXPECT_TRUE(errorLogged());
    // One child is the bullet's copy; none of the 4 asked for by the empty entry were made.
    EXPECT_EQ(poolRoot().transform().childCount(), 1u);
    EXPECT_NE(pool().GetObject(bullet), nullptr);
}

TEST_F(ObjectPoolTest, DestroyedParkedCopyIsSkipped) {
    list(bullet, 2);
    loadScene();
    const auto parked = idle(bullet);
    // The copy at the front of the queue is the one destroyed, so the next take has to pass over
    // it to reach parked[1]. The pointer parked[0] must not be followed after this.
    world().destroy(*parked[0]);
    frames(1);

    EXPECT_EQ(pool().GetObject(bullet), parked[1]);
    // No live copy is left in the list by now, so this one has to be newly made.
    GameObject* made = pool().GetObject(bullet);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->activeSelf());
}

TEST_F(ObjectPoolTest, CopyTakenWithAParentSitsAtItsOrigin) {
    list(bullet, 1);
    loadScene();
    GameObject& parent = world().createObject("Muzzle");
    // An offset and turned parent makes local zero differ both from the world origin and from the
    // template's own placement.
    parent.transform().setPosition({5, 0, 2});
    parent.transform().setEulerAngles({0, 45, 0});

    GameObject* copy = pool().GetPooledObject(bullet, parent.transform());

    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform().parent(), &parent.transform());
    expectNear(copy->transform().localPosition(), {0, 0, 0});
    expectNear(copy->transform().position(), {5, 0, 2});
}

TEST_F(ObjectPoolTest, CopyTakenWithPositionAndNoParentIsAtTheTopLevel) {
    list(bullet, 1);
    loadScene();
    const Quat turned = engine::quatFromEuler({0, 30, 0});

    GameObject* copy = pool().GetPooledObject(bullet, {1, 2, 3}, turned, nullptr);

    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->transform().parent(), nullptr);
    const auto& roots = world().roots();
    EXPECT_NE(std::find(roots.begin(), roots.end(), copy), roots.end());
    expectNear(copy->transform().position(), {1, 2, 3});
    expectSameRotation(copy->transform().rotation(), turned);
}

// SetUp lists, loads and takes the only pooled copy, so each test begins with an empty idle list
// and a copy standing away from the origin. The tests must not load the scene again, or the copy
// pointer would belong to the old one.
class ObjectPoolDelayTest : public ObjectPoolTest {
protected:
    void SetUp() override {
        list(bullet, 1);
        loadScene();
        copy = pool().GetPooledObject(bullet, {1, 2, 3}, Quat(1, 0, 0, 0), nullptr);
        ASSERT_NE(copy, nullptr);
    }
    bool parked() const { return !copy->activeSelf(); }
    GameObject* copy = nullptr;
};

TEST_F(ObjectPoolDelayTest, DelayOfZeroOrLessReturnsAtOnce) {
    for (float delay : {0.0f, -1.0f}) {
        SCOPED_TRACE(delay);
        copy->setActive(true);
        pool().ReturnToPool(*copy, delay);
        EXPECT_TRUE(parked());
        EXPECT_EQ(idle(bullet).back(), copy);
        // Takes the copy out again, so that the second delay also starts with it in use and not
        // already in the idle list.
        pool().GetObject(bullet);
    }
}

TEST_F(ObjectPoolDelayTest, DelayReturnsAfterThatMuchGameTime) {
    pool().ReturnToPool(*copy, 2.0f);
    // 114 frames, then 12 more below: 1.9 s and 2.1 s lie clearly on either side of the 2 s delay,
    // so the rounding of summed frame times can't decide the result.
    seconds(1.9f);
    EXPECT_FALSE(parked());
    EXPECT_TRUE(idle(bullet).empty());
    seconds(0.2f);
    EXPECT_TRUE(parked());
    EXPECT_EQ(idle(bullet), std::vector<GameObject*>{copy});
    expectNear(copy->transform().position(), {0, 0, 0});
}

TEST_F(ObjectPoolDelayTest, DelayStretchesInSlowMotionAndWaitsWhilePaused) {
    pool().ReturnToPool(*copy, 1.0f);
    engine.time().setTimeScale(0.5f);
    seconds(1.9f);  // 0.95 s of game time
    EXPECT_FALSE(parked());
    engine.time().setTimeScale(0.0f);
    // The 300 paused frames add nothing to the 0.95 s. The last 0.1 s at full speed brings the
    // total to 1.05 s, just past the delay.
    seconds(5.0f);
    EXPECT_FALSE(parked());
    engine.time().setTimeScale(1.0f);
    seconds(0.1f);
    EXPECT_TRUE(parked());
}

TEST_F(ObjectPoolDelayTest, EachDelayedReturnRunsOnItsOwn) {
    // The only listed copy is already out, so this is a second one made on demand.
    GameObject* other = pool().GetObject(bullet);
    pool().ReturnToPool(*copy, 1.0f);
    pool().ReturnToPool(*other, 0.5f);
    seconds(0.6f);
    EXPECT_EQ(idle(bullet), std::vector<GameObject*>{other});
    seconds(0.5f);
    // Idle order follows the moment of return, not the order of the ReturnToPool calls: other is
    // due at 0.5 s, copy at 1 s.
    EXPECT_EQ(idle(bullet), (std::vector<GameObject*>{other, copy}));
}

}  // namespace

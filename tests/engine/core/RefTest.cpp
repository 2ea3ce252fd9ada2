/*
 * Checks that an object handle must be spelled out when made from a raw pointer, gives that object
 * back while it lives, and reads as empty or stops a debug build once the object is gone, whether
 * destroyed or left behind by an engine that has ended.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/Engine.h"

namespace {

using engine::GameObject;
using engine::Ref;

TEST(RefTest, IsMadeFromARawPointerOnlyWhenSpelledOut) {
    static_assert(!std::is_convertible_v<GameObject*, Ref<GameObject>>);
    static_assert(std::is_constructible_v<Ref<GameObject>, GameObject*>);
    engine::Engine engine{1};
    GameObject& object = engine.world().createObject("Target");
    const Ref<GameObject> handle(&object);
    EXPECT_EQ(handle.get(), &object);
    EXPECT_EQ(handle->name(), "Target");
}

TEST(RefTest, AHandleKeptFromAnEarlierEngineReadsAsAbsentInTheNext) {
    // A static instance handle outlives its engine; the next engine hands out the same slots.
    Ref<GameObject> kept;
    {
        engine::Engine first{1};
        kept = Ref<GameObject>(&first.world().createObject("Kept"));
    }
    engine::Engine second{1};
    GameObject& newcomer = second.world().createObject("Newcomer");
    // An equal slot with a null get() shows that a handle goes by more than its slot number.
    ASSERT_EQ(Ref<GameObject>(&newcomer).slot(), kept.slot()) << "the case needs a reused slot";
    EXPECT_EQ(kept.get(), nullptr);
    EXPECT_FALSE(kept);
}

#ifndef NDEBUG
TEST(RefDeathTest, ReachingThroughADeadHandleStopsADebugBuild) {
    // The threadsafe style runs each death statement in a freshly started process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::Engine engine{1};
    GameObject& object = engine.world().createObject("Gone");
    const Ref<GameObject> handle(&object);
    engine.world().destroy(object);
    EXPECT_DEATH(handle->name(), "handle whose object is gone");
    EXPECT_DEATH((*handle).name(), "handle whose object is gone");
}
#endif

}  // namespace

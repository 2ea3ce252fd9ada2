#include "engine/core/ObjectArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Engine.h"

#ifdef ORBKART_ARENA_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

using engine::ObjectArena;

std::uintptr_t address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// Requests made one after another lie one after another, each aligned for any type, so that what
// is made together is read together.
TEST(ObjectArenaTest, RequestsInARowLieInOrderAndAligned) {
    ObjectArena arena;
    const std::vector<std::size_t> sizes = {344, 104, 184, 1, 72};
    std::vector<void*> made;
    for (const std::size_t bytes : sizes) made.push_back(arena.allocate(bytes));
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(address(made[i]) % alignof(std::max_align_t), 0u) << i;
        if (i > 0) {
            EXPECT_GE(address(made[i]), address(made[i - 1]) + sizes[i - 1]) << i;
        }
    }
    EXPECT_LT(address(made.back()) - address(made.front()), 1024u);
    EXPECT_EQ(arena.blocksInUse(), 1u);
    for (std::size_t i = 0; i < made.size(); ++i) arena.deallocate(made[i], sizes[i]);
}

// A block is used again once all it held is gone, whether it is the one being filled or an
// earlier one: building and tearing down the same amount again and again takes no more memory.
TEST(ObjectArenaTest, EmptiedBlocksAreUsedAgain) {
    ObjectArena arena;
    constexpr std::size_t kBytes = 200;
    constexpr std::size_t kCount = 3 * ObjectArena::kBlockBytes / kBytes;  // about three blocks
    std::vector<void*> made;
    std::size_t blocksAfterFirstRound = 0;
    for (int round = 0; round < 5; ++round) {
        for (std::size_t i = 0; i < kCount; ++i) made.push_back(arena.allocate(kBytes));
        if (round == 0) blocksAfterFirstRound = arena.blocksInUse();
        EXPECT_EQ(arena.blocksInUse(), blocksAfterFirstRound) << round;
        for (void* p : made) arena.deallocate(p, kBytes);
        made.clear();
        EXPECT_EQ(arena.blocksInUse(), 1u) << round;  // the one being filled
    }
    // The block being filled starts again from its beginning once emptied.
    void* first = arena.allocate(kBytes);
    arena.deallocate(first, kBytes);
    EXPECT_EQ(arena.allocate(kBytes), first);
    arena.deallocate(first, kBytes);
}

// One survivor keeps its block; the rest of the memory is given back as usual.
TEST(ObjectArenaTest, ASurvivorKeepsOnlyItsOwnBlock) {
    ObjectArena arena;
    constexpr std::size_t kBytes = 512;
    void* survivor = arena.allocate(kBytes);
    std::vector<void*> rest;
    for (std::size_t i = 0; i < 4 * ObjectArena::kBlockBytes / kBytes; ++i)
        rest.push_back(arena.allocate(kBytes));
    for (void* p : rest) arena.deallocate(p, kBytes);
    EXPECT_EQ(arena.blocksInUse(), 2u);  // the survivor's and the one being filled
    arena.deallocate(survivor, kBytes);
    EXPECT_EQ(arena.blocksInUse(), 1u);
}

// Requests too big to share a block come from the general heap and go back to it.
TEST(ObjectArenaTest, BigRequestsTakeNoBlock) {
    ObjectArena arena;
    void* big = arena.allocate(ObjectArena::kLargestBytes + 1);
    EXPECT_EQ(arena.blocksInUse(), 0u);
    static_cast<char*>(big)[ObjectArena::kLargestBytes] = 1;
    arena.deallocate(big, ObjectArena::kLargestBytes + 1);
}

// The address checker still sees a freed object as freed, and the memory not handed out yet as
// not to be touched, although both stay in the arena's block.
TEST(ObjectArenaTest, FreedMemoryReadsAsFreedToTheAddressChecker) {
#ifdef ORBKART_ARENA_ASAN
    ObjectArena arena;
    void* kept = arena.allocate(96);
    void* freed = arena.allocate(96);
    EXPECT_EQ(__asan_region_is_poisoned(kept, 96), nullptr);
    EXPECT_EQ(__asan_region_is_poisoned(freed, 96), nullptr);
    arena.deallocate(freed, 96);
    EXPECT_TRUE(__asan_address_is_poisoned(freed));
    EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(freed) + 95));
    EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(freed) + 96));  // never handed out
    EXPECT_FALSE(__asan_address_is_poisoned(kept));
    arena.deallocate(kept, 96);
#else
    GTEST_SKIP() << "built without the address checker";
#endif
}

// Scenes of objects and components built and unloaded over and over hold the arena's memory
// steady.
TEST(ObjectArenaTest, SceneReloadsHoldMemorySteady) {
    engine::Engine engine(1);
    std::size_t blocks = 0;
    for (int load = 0; load < 6; ++load) {
        for (int i = 0; i < 2000; ++i) {
            engine::GameObject& object = engine.world().createObject("Piece");
            object.addComponent<engine::Behaviour>();
        }
        if (load == 0) blocks = engine::ObjectArena::instance().blocksInUse();
        EXPECT_EQ(engine::ObjectArena::instance().blocksInUse(), blocks) << load;
        engine.world().unloadScene();
    }
}

}  // namespace

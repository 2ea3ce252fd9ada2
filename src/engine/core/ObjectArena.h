#pragma once

#include <cstddef>
#include <vector>

// Defined when built with the address checker: the arena then marks memory it holds but has not
// handed out as not to be touched.
#if defined(__SANITIZE_ADDRESS__)
#define ORBKART_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBKART_ARENA_ASAN 1
#endif
#endif

namespace engine {

// Where scene objects and their components live. Memory is taken from the heap in large blocks and
// handed out in the order it is asked for, so an object, its components and the objects made after
// it lie side by side: a scene built in one go is stepped and torn down reading memory in order,
// not from wherever the general heap had a gap. A block is used again once all it held is gone.
// Objects are made and freed on one thread at a time, as the registry of handles assumes too.
class ObjectArena {
public:
    static ObjectArena& instance();
    ObjectArena() { spares_.reserve(kSpareBlocks); }  // so giving a block back never allocates
    // Gives back the blocks that hold nothing; what is still alive keeps its memory.
    ~ObjectArena();
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;

    void* allocate(std::size_t bytes);
    // `bytes` is the size the memory was asked for with.
    void deallocate(void* memory, std::size_t bytes);

    // Blocks holding something, for tests.
    std::size_t blocksInUse() const { return blocksInUse_; }

    static constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;
    // Bigger requests go to the general heap: they would waste most of a block's tail.
    static constexpr std::size_t kLargestBytes = 4096;

private:
    struct BlockHeader {
        std::size_t live = 0;  // allocations not given back yet
    };
    static constexpr std::size_t kHeaderBytes = 64;  // keeps the first allocation on a cache line
    // Empty blocks kept for the next scene; beyond these, empty blocks go back to the heap.
    static constexpr std::size_t kSpareBlocks = 64;

    static BlockHeader* blockOf(void* memory);
    void startBlock();
    void recycle(BlockHeader* block);
    static BlockHeader* newBlock();
    static void freeBlock(BlockHeader* block);

    BlockHeader* current_ = nullptr;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::vector<BlockHeader*> spares_;
    std::size_t blocksInUse_ = 0;
};

}  // namespace engine

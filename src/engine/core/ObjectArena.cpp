#include "engine/core/ObjectArena.h"

#include <cstdint>
#include <new>

#ifdef ORBKART_ARENA_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

// Memory not handed out reads as freed to the address checker, so a use after free of an object
// is still caught although its memory stays in the block.
void markUnused([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t bytes) {
#ifdef ORBKART_ARENA_ASAN
    ASAN_POISON_MEMORY_REGION(memory, bytes);
#endif
}

void markUsed([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t bytes) {
#ifdef ORBKART_ARENA_ASAN
    ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
#endif
}

constexpr std::size_t roundUp(std::size_t bytes) {
    constexpr std::size_t kAlign = alignof(std::max_align_t);
    return (bytes + kAlign - 1) & ~(kAlign - 1);
}

}  // namespace

ObjectArena& ObjectArena::instance() {
    // Never destroyed: objects of static lifetime may be freed after it would have been.
    static auto* arena = new ObjectArena();
    return *arena;
}

ObjectArena::~ObjectArena() {
    for (BlockHeader* block : spares_) freeBlock(block);
    if (current_ && current_->live == 0) freeBlock(current_);
}

void* ObjectArena::allocate(std::size_t bytes) {
    if (bytes > kLargestBytes) return ::operator new(bytes);
    bytes = roundUp(bytes);
    if (static_cast<std::size_t>(end_ - next_) < bytes) startBlock();
    void* memory = next_;
    next_ += bytes;
    ++current_->live;
    markUsed(memory, bytes);
    return memory;
}

void ObjectArena::deallocate(void* memory, std::size_t bytes) {
    if (bytes > kLargestBytes) {
        ::operator delete(memory);
        return;
    }
    markUnused(memory, roundUp(bytes));
    BlockHeader* block = blockOf(memory);
    if (--block->live == 0) recycle(block);
}

ObjectArena::BlockHeader* ObjectArena::blockOf(void* memory) {
    const auto address = reinterpret_cast<std::uintptr_t>(memory);
    return reinterpret_cast<BlockHeader*>(address & ~(kBlockBytes - 1));
}

void ObjectArena::startBlock() {
    if (spares_.empty()) {
        current_ = newBlock();
    } else {
        current_ = spares_.back();
        spares_.pop_back();
    }
    ++blocksInUse_;
    next_ = reinterpret_cast<char*>(current_) + kHeaderBytes;
    end_ = reinterpret_cast<char*>(current_) + kBlockBytes;
}

void ObjectArena::recycle(BlockHeader* block) {
    if (block == current_) {
        // Emptied while still being filled: filled again from its start.
        next_ = reinterpret_cast<char*>(current_) + kHeaderBytes;
        return;
    }
    --blocksInUse_;
    if (spares_.size() < kSpareBlocks) {
        spares_.push_back(block);
    } else {
        freeBlock(block);
    }
}

ObjectArena::BlockHeader* ObjectArena::newBlock() {
    void* memory = ::operator new (kBlockBytes, std::align_val_t{kBlockBytes});
    auto* block = new (memory) BlockHeader();
    markUnused(reinterpret_cast<char*>(memory) + kHeaderBytes, kBlockBytes - kHeaderBytes);
    return block;
}

void ObjectArena::freeBlock(BlockHeader* block) {
    markUsed(block, kBlockBytes);
    ::operator delete (block, std::align_val_t{kBlockBytes});
}

}  // namespace engine

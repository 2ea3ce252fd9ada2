/*
 * Replaces the global operator new and delete so that each allocation made through them adds one
 * to a process-wide tally; a counter remembers the tally at its construction and reports the
 * difference. Direct calls to malloc are not counted. Plain and aligned memory both come from the
 * C allocator, which is why the delete forms can all use free.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> allocations{0};

void* allocate(std::size_t size) {
    // Relaxed order is enough, as no other data depends on the count.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // Zero bytes are raised to one because malloc(0) may return null, which would be taken for a
    // failure here.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    // A size of 20 at alignment 16 is rounded to 32; a size of 0 stays 0 and takes one full
    // alignment instead.
    if (void* p = std::aligned_alloc(align, rounded ? rounded : align)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace testing_support {

AllocationCounter::AllocationCounter() : start_(total()) {}

std::uint64_t AllocationCounter::count() const {
    return total() - start_;
}

std::uint64_t AllocationCounter::total() {
    return allocations.load(std::memory_order_relaxed);
}

}  // namespace testing_support

// The array and nothrow forms forward to these by default.
void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

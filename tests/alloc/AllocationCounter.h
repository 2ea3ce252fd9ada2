#pragma once

#include <cstdint>

namespace testing_support {

// Counts heap allocations made anywhere in the process from its construction on (the bench
// binaries that link this file replace the global operator new to keep the tally). Steady-state
// frames must allocate nothing, so benchmarks report count() as a counter.
class AllocationCounter {
public:
    AllocationCounter();
    std::uint64_t count() const;

    // Allocations made since the process started.
    static std::uint64_t total();

private:
    std::uint64_t start_;
};

}  // namespace testing_support

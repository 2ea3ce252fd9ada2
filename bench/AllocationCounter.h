#pragma once

#include <cstddef>

// How many times operator new ran in this process so far; benchmarks compare it around their
// loop to show a steady state that allocates nothing.
std::size_t allocationCount();

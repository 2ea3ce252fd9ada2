#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// A vector with room for N elements from the moment it is made, a copy's too: a component that a
// pool copies at load and first uses in the middle of a run then fills it without allocating.
template <class T, std::size_t N>
class ReservedVector : public std::vector<T> {
public:
    ReservedVector() { this->reserve(N); }
    ReservedVector(const ReservedVector& other) : std::vector<T>(other) { this->reserve(N); }
    ReservedVector& operator=(const ReservedVector&) = default;
};

}  // namespace engine

#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// The pairs of volumes (by id) that touch, step after step, so that each new touch is reported
// once. Both lists stay sorted; after warm-up nothing allocates.
class ContactSet {
public:
    // Room for the pairs of a busy stretch of track, so a run does not grow the lists.
    static constexpr std::size_t kExpectedPairs = 512;

    ContactSet() {
        previous_.reserve(kExpectedPairs);
        current_.reserve(kExpectedPairs);
    }

    void beginStep() { current_.clear(); }
    void add(std::int32_t a, std::int32_t b) { current_.push_back(keyOf(a, b)); }

    // Calls entered(a, b) for every pair added this step that was not touching in the previous
    // one, then keeps this step's pairs for the next.
    template <class Entered>
    void finishStep(Entered&& entered) {
        std::sort(current_.begin(), current_.end());
        auto before = previous_.begin();
        for (const std::uint64_t key : current_) {
            while (before != previous_.end() && *before < key) ++before;
            if (before == previous_.end() || *before != key) {
                entered(static_cast<std::int32_t>(key >> 32),
                        static_cast<std::int32_t>(key & 0xFFFFFFFFu));
            }
        }
        previous_.swap(current_);
    }

    // Ends every touch of this volume, so that it enters afresh (or its id can be reused).
    void forget(std::int32_t volume) {
        std::erase_if(previous_, [volume](std::uint64_t key) {
            return static_cast<std::int32_t>(key >> 32) == volume ||
                   static_cast<std::int32_t>(key & 0xFFFFFFFFu) == volume;
        });
    }

private:
    static std::uint64_t keyOf(std::int32_t a, std::int32_t b) {
        if (b < a) std::swap(a, b);
        return (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint32_t>(b);
    }

    std::vector<std::uint64_t> previous_;
    std::vector<std::uint64_t> current_;
};

}  // namespace engine

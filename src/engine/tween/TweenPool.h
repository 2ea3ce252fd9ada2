#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/TweenFunctions.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenState.h"

namespace engine {

// Slots for tweens, grown in fixed chunks that never move, so a callback running from a slot
// stays valid while it starts new tweens. Retired slots are only reused after release(), which
// the engine calls once no callback can be running.
class TweenPool {
public:
    static constexpr std::uint32_t kChunkSize = 128;

    // A cleared slot; `newborn` marks it as made while the engine is busy.
    std::uint32_t acquire(bool newborn);
    // Ends the tween at once: handles to it go inert, the slot waits for release().
    void retire(std::uint32_t index);
    // Lets newborn tweens run and makes retired slots reusable.
    void release();

    bool isLive(std::uint32_t index, std::uint32_t generation) const {
        return index < size() && state(index).has(TweenState::Alive) &&
               record(index).generation == generation;
    }
    std::uint32_t size() const { return static_cast<std::uint32_t>(chunks_.size()) * kChunkSize; }
    // Every slot ever handed out lies below this; those above have never held a tween.
    std::uint32_t usedSize() const { return used_; }
    // Calls visit(index) for each slot below `end` that holds a tween, in index order, without
    // reading the empty ones. The slots are looked at 64 at a time as the walk reaches them: a
    // slot ended meanwhile may still be visited, so `visit` checks the state as it finds it.
    template <class Visit>
    void forEachAlive(std::uint32_t end, Visit visit) const {
        for (std::uint32_t first = 0; first < end; first += kWordBits) {
            const Chunk& c = chunk(first);
            for (std::uint64_t bits = c.alive[(first % kChunkSize) / kWordBits]; bits != 0;
                 bits &= bits - 1) {
                visit(first + static_cast<std::uint32_t>(std::countr_zero(bits)));
            }
        }
    }
    std::size_t liveCount() const { return liveCount_; }

    TweenState& state(std::uint32_t index) { return chunk(index).states[index % kChunkSize]; }
    const TweenState& state(std::uint32_t index) const {
        return chunk(index).states[index % kChunkSize];
    }
    TweenRecord& record(std::uint32_t index) { return chunk(index).records[index % kChunkSize]; }
    const TweenRecord& record(std::uint32_t index) const {
        return chunk(index).records[index % kChunkSize];
    }
    // Kept apart from the record so that stepping float tweens reads densely packed memory.
    FloatSetter& floatSetter(std::uint32_t index) {
        return chunk(index).floatSetters[index % kChunkSize];
    }

private:
    static constexpr std::uint32_t kWordBits = 64;
    static_assert(kChunkSize % kWordBits == 0);
    struct Chunk {
        std::uint64_t alive[kChunkSize / kWordBits] = {};  // a bit for each slot holding a tween
        TweenState states[kChunkSize];
        FloatSetter floatSetters[kChunkSize];
        TweenRecord records[kChunkSize];
    };

    Chunk& chunk(std::uint32_t index) { return *chunks_[index / kChunkSize]; }
    const Chunk& chunk(std::uint32_t index) const { return *chunks_[index / kChunkSize]; }
    // The state's flag and the chunk's bit, always together.
    void setAlive(std::uint32_t index, bool alive);
    void grow();

    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> retired_;
    std::vector<std::uint32_t> newborns_;
    std::size_t liveCount_ = 0;
    std::uint32_t used_ = 0;
};

}  // namespace engine

#include "engine/tween/TweenPool.h"

#include <algorithm>

namespace engine {

std::uint32_t TweenPool::acquire(bool newborn) {
    if (free_.empty()) grow();
    const std::uint32_t index = free_.back();
    free_.pop_back();
    used_ = std::max(used_, index + 1);
    TweenState& s = state(index);
    s = TweenState{};
    setAlive(index, true);
    s.set(TweenState::Newborn, newborn);
    if (newborn) newborns_.push_back(index);
    ++liveCount_;
    return index;
}

void TweenPool::retire(std::uint32_t index) {
    TweenState& s = state(index);
    if (!s.has(TweenState::Alive)) return;
    setAlive(index, false);
    TweenRecord& r = record(index);
    ++r.generation;
    if (r.generation == 0) r.generation = 1;  // 0 is the generation of empty handles
    retired_.push_back(index);
    --liveCount_;
}

void TweenPool::release() {
    for (const std::uint32_t index : newborns_) state(index).set(TweenState::Newborn, false);
    newborns_.clear();
    for (const std::uint32_t index : retired_) {
        record(index).clear();
        floatSetter(index) = nullptr;
        free_.push_back(index);
    }
    retired_.clear();
}

void TweenPool::setAlive(std::uint32_t index, bool alive) {
    state(index).set(TweenState::Alive, alive);
    std::uint64_t& word = chunk(index).alive[(index % kChunkSize) / kWordBits];
    const std::uint64_t bit = std::uint64_t{1} << (index % kWordBits);
    word = alive ? word | bit : word & ~bit;
}

void TweenPool::grow() {
    const auto first = size();
    chunks_.push_back(std::make_unique<Chunk>());
    // Every slot can be free, retired or newborn at once: reserving now keeps later steps from
    // allocating.
    free_.reserve(size());
    retired_.reserve(size());
    newborns_.reserve(size());
    // Lowest index on top, so tweens fill the pool from the front.
    for (auto index = size(); index > first; --index) free_.push_back(index - 1);
}

}  // namespace engine

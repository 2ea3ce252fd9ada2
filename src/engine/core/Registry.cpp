#include "engine/core/Registry.h"

#include "engine/core/EngineObject.h"

namespace engine {

void Registry::add(EngineObject& object, std::uint32_t& slot, std::uint32_t& generation) {
    if (free_.empty()) {
        slots_.push_back({nullptr, nextGeneration()});
        slot = static_cast<std::uint32_t>(slots_.size() - 1);
        // Every slot may come back at once: room for that now, so a destroy never allocates.
        if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
    } else {
        slot = free_.back();
        free_.pop_back();
    }
    slots_[slot].object = &object;
    generation = slots_[slot].generation;
}

void Registry::retire(std::uint32_t slot) {
    slots_[slot].generation = nextGeneration();
}

std::uint32_t Registry::nextGeneration() {
    if (nextGeneration_ == blockEnd_) {
        nextGeneration_ = generations_.fetch_add(kGenerationBlock);
        blockEnd_ = nextGeneration_ + kGenerationBlock;
    }
    std::uint32_t generation = ++nextGeneration_;
    if (generation == 0) generation = nextGeneration();  // 0 is the generation of empty handles
    return generation;
}

void Registry::release(std::uint32_t slot) {
    slots_[slot].object = nullptr;
    free_.push_back(slot);
}

}  // namespace engine

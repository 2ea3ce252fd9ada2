#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace engine {

class EngineObject;

// Slot map behind every handle: resolving a handle is one array read and a generation compare.
// Each engine owns one and makes it the current one for its lifetime; without an engine, a
// process-wide one serves.
class Registry {
public:
    // Inline: every handle read goes through it.
    static Registry& instance() { return *current_; }
    // Makes `registry` the one handles resolve through; null goes back to the process-wide one.
    static void activate(Registry* registry) { current_ = registry ? registry : &fallback_; }

    void add(EngineObject& object, std::uint32_t& slot, std::uint32_t& generation);
    // Bumps the generation so that existing handles read as absent; the slot stays reserved.
    void retire(std::uint32_t slot);
    // Gives the slot back for reuse once the instance is gone.
    void release(std::uint32_t slot);

    EngineObject* resolve(std::uint32_t slot, std::uint32_t generation) const {
        if (slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[slot];
        return s.generation == generation ? s.object : nullptr;
    }

    std::size_t liveCount() const { return slots_.size() - free_.size(); }

private:
    // Generations come from one count for the whole process, so a handle kept from an earlier
    // engine (a static instance handle) never matches an object of the next one in its slot. Each
    // registry takes them from it a block at a time: an atomic step per retire would wait for
    // every write before it, which a teardown of thousands of objects feels.
    std::uint32_t nextGeneration();
    static constexpr std::uint32_t kGenerationBlock = 4096;

    struct Slot {
        EngineObject* object = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    // The generations of this registry's block not handed out yet: (nextGeneration_, blockEnd_].
    std::uint32_t nextGeneration_ = 0;
    std::uint32_t blockEnd_ = 0;
    static Registry fallback_;
    static Registry* current_;
    static std::atomic<std::uint32_t> generations_;
};

inline Registry Registry::fallback_;
inline Registry* Registry::current_ = &Registry::fallback_;
inline std::atomic<std::uint32_t> Registry::generations_{0};

}  // namespace engine

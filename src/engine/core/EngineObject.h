#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace engine {

// Base of everything a handle can name (scene objects and components). The registry gives each
// live instance a slot and a generation; a handle matches only while both agree.
class EngineObject {
public:
    EngineObject();
    EngineObject(const EngineObject&);
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject();

    // Objects and components are made in the object arena, side by side in the order they are
    // made (see ObjectArena).
    static void* operator new(std::size_t bytes);
    static void operator delete(void* memory, std::size_t bytes);
    // Over-aligned kinds cannot share the arena's blocks.
    static void* operator new(std::size_t bytes, std::align_val_t align) {
        return ::operator new(bytes, align);
    }
    static void operator delete(void* memory, std::size_t, std::align_val_t align) {
        ::operator delete(memory, align);
    }

    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }
    // True from the moment destruction was requested: handles already read as absent.
    bool isDestroyed() const { return destroyed_; }

protected:
    // Makes every handle to this instance read as absent; the memory stays until the owner frees
    // it.
    void markDestroyed();

private:
    friend class World;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    bool destroyed_ = false;
};

}  // namespace engine

/*
 * Ties an object's lifetime to its registry slot and its memory to the object arena.
 */
#include "engine/core/EngineObject.h"

#include "engine/core/ObjectArena.h"
#include "engine/core/Registry.h"

namespace engine {

void* EngineObject::operator new(std::size_t bytes) {
    return ObjectArena::instance().allocate(bytes);
}

void EngineObject::operator delete(void* memory, std::size_t bytes) {
    ObjectArena::instance().deallocate(memory, bytes);
}

EngineObject::EngineObject() {
    Registry::instance().add(*this, slot_, generation_);
}

// Delegates instead of copying, so a copy gets its own slot and generation and starts out not
// destroyed.
EngineObject::EngineObject(const EngineObject&) : EngineObject() {}

EngineObject::~EngineObject() {
    // Retires only if markDestroyed() has not, so each slot is retired once and then released.
    if (!destroyed_) Registry::instance().retire(slot_);
    Registry::instance().release(slot_);
}

void EngineObject::markDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    Registry::instance().retire(slot_);
}

}  // namespace engine

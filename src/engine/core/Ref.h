#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>

#include "engine/core/EngineObject.h"
#include "engine/core/Registry.h"

namespace engine {

// A handle to a scene object or component. It reads as absent (null) from the moment its target is
// destroyed, so it is the only way to keep hold of an object beyond the current call. Making one
// from a raw pointer is spelled out (`Ref<T>(ptr)`), and reaching through a dead one with `->` or
// `*` stops a debug build at once instead of reading through null.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* target) {
        if (!target) return;
        const EngineObject* base = toBase(target);
        if (!base || base->isDestroyed()) return;
        slot_ = base->slot();
        generation_ = base->generation();
    }
    template <class U,
              class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        EngineObject* base = Registry::instance().resolve(slot_, generation_);
        if (!base) return nullptr;
        if constexpr (std::is_base_of_v<EngineObject, T>) {
            return static_cast<T*>(base);
        } else {
            return dynamic_cast<T*>(base);
        }
    }
    T* operator->() const {
        T* target = get();
        assert(target && "reached through a handle whose object is gone");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(const Ref& other) const {
        return slot_ == other.slot_ && generation_ == other.generation_;
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // Raw identity, for remapping handles when a template is copied.
    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }
    void reset() { slot_ = generation_ = 0; }

private:
    static const EngineObject* toBase(T* target) {
        if constexpr (std::is_base_of_v<EngineObject, T>) {
            return target;
        } else {
            return dynamic_cast<const EngineObject*>(target);
        }
    }

    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine

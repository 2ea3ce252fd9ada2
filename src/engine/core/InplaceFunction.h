/*
 * Stores a callable in a fixed buffer and reaches it through a table of functions made for its
 * type. The table pointer doubles as the state: null means empty, non-null means the buffer holds
 * a live object. Assignment destroys the old callable before building the new one, and copying
 * goes through the table because the type is no longer known.
 */
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// A callable stored inside the object itself: assigning one never touches the heap, so callbacks
// kept by recycled tweens and pooled events cost no allocation. Captures larger than the buffer
// are rejected at compile time.
template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}

    // Excludes InplaceFunction itself; otherwise a non-const one would match this template better
    // than the copy constructor.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceFunction>>>
    InplaceFunction(F&& f) {
        assign(std::forward<F>(f));
    }

    // There is no move constructor, so moving copies the callable and leaves the source filled.
    InplaceFunction(const InplaceFunction& other) { copyFrom(other); }
    InplaceFunction& operator=(const InplaceFunction& other) {
        if (this != &other) {
            reset();
            copyFrom(other);
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) {
        reset();
        return *this;
    }
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceFunction>>>
    InplaceFunction& operator=(F&& f) {
        reset();
        assign(std::forward<F>(f));
        return *this;
    }
    ~InplaceFunction() { reset(); }

    explicit operator bool() const { return ops_ != nullptr; }

    // Must not be called while empty, as ops_ is dereferenced unchecked. The const_cast lets a
    // mutable lambda change its captures through a const wrapper.
    R operator()(Args... args) const {
        return ops_->invoke(const_cast<void*>(static_cast<const void*>(buffer_)),
                            std::forward<Args>(args)...);
    }

    void reset() {
        if (ops_) ops_->destroy(buffer_);
        ops_ = nullptr;
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*copy)(void* to, const void* from);
        void (*destroy)(void*);
    };

    template <class F>
    static const Ops* opsFor() {
        // One table per callable type, with static lifetime, so copies can share the pointer.
        static const Ops ops{
            [](void* p, Args&&... args) -> R {
                return (*static_cast<F*>(p))(std::forward<Args>(args)...);
            },
            [](void* to, const void* from) { new (to) F(*static_cast<const F*>(from)); },
            [](void* p) { static_cast<F*>(p)->~F(); }};
        return &ops;
    }

    template <class F>
    void assign(F&& f) {
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= Capacity, "capture too large for InplaceFunction");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "capture over-aligned");
        // A null function or member pointer leaves the wrapper empty, so operator bool reports
        // false.
        if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn>) {
            if (!f) return;
        }
        new (buffer_) Fn(std::forward<F>(f));
        // Set only after construction succeeds; if the constructor throws, the wrapper stays empty
        // and destroys nothing.
        ops_ = opsFor<Fn>();
    }

    // Expects this wrapper to be empty, since it does not destroy a held callable.
    void copyFrom(const InplaceFunction& other) {
        if (!other.ops_) return;
        other.ops_->copy(buffer_, other.buffer_);
        ops_ = other.ops_;
    }

    alignas(std::max_align_t) unsigned char buffer_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace engine

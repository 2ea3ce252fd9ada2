#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// The parked copies of one pooled template, first in first out. Taking the front moves a read
// index instead of the rest of the list; the taken part is dropped once it passes half the list,
// or sooner when a returning copy would otherwise outgrow the storage, so the storage stays the
// size the pool has needed and a steady frame allocates nothing.
class IdleList {
public:
    using Handle = engine::Ref<engine::GameObject>;
    using const_iterator = std::vector<Handle>::const_iterator;

    void reserve(std::size_t count) { copies_.reserve(count); }
    void push(const Handle& copy);
    // Removes and gives the front copy (the list must not be empty).
    Handle takeFront();

    bool empty() const { return front_ == copies_.size(); }
    std::size_t size() const { return copies_.size() - front_; }
    const Handle& front() const { return copies_[front_]; }
    const_iterator begin() const { return copies_.begin() + static_cast<std::ptrdiff_t>(front_); }
    const_iterator end() const { return copies_.end(); }

private:
    void dropTaken();

    std::vector<Handle> copies_;
    // Index of the front copy: those before it have been handed out.
    std::size_t front_ = 0;
};

}  // namespace game

#include "game/services/IdleList.h"

namespace game {

void IdleList::push(const Handle& copy) {
    if (copies_.size() == copies_.capacity() && front_ > 0) dropTaken();
    copies_.push_back(copy);
}

IdleList::Handle IdleList::takeFront() {
    const Handle copy = copies_[front_++];
    if (front_ * 2 > copies_.size()) dropTaken();
    return copy;
}

void IdleList::dropTaken() {
    // Erasing keeps the capacity, so refilling the list later allocates nothing.
    copies_.erase(copies_.begin(), copies_.begin() + static_cast<std::ptrdiff_t>(front_));
    front_ = 0;
}

}  // namespace game

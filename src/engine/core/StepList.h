#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

// The behaviours that take one per-frame step (Update, FixedUpdate or LateUpdate) while they are
// active and enabled, kept in the order they woke, so that a pass visits no parked or switched-off
// behaviour. A behaviour switched on or off during a pass is seen or passed over exactly as if
// the list held every woken behaviour: one after the running one still takes its step.
class StepList {
public:
    // Woken with this step: room is kept for every such behaviour, so switching them on later
    // never allocates.
    void wake() {
        ++members_;
        if (items_.capacity() < members_) items_.reserve(std::max(members_, 2 * items_.capacity()));
    }
    // Woken with this step and now retired for good.
    void retire() { --members_; }

    void add(Behaviour& b) {
        items_.insert(std::lower_bound(items_.begin(), items_.end(), &b, wokeEarlier), &b);
    }
    void remove(Behaviour& b) {
        const auto at = std::lower_bound(items_.begin(), items_.end(), &b, wokeEarlier);
        if (at != items_.end() && *at == &b) items_.erase(at);
    }

    // Steps may switch any behaviour on or off, this one included: after each step the pass goes
    // on with the first behaviour that woke later than the one that just ran.
    template <class Step>
    void run(Step step) {
        for (std::size_t i = 0; i < items_.size();) {
            Behaviour* b = items_[i];
            if (b->started() && !b->isDestroyed() && b->isActiveAndEnabled()) step(*b);
            if (i < items_.size() && items_[i] == b) {
                ++i;
            } else {
                i = static_cast<std::size_t>(
                    std::upper_bound(items_.begin(), items_.end(), b, wokeEarlier) -
                    items_.begin());
            }
        }
    }

    std::size_t size() const { return items_.size(); }

private:
    static bool wokeEarlier(const Behaviour* a, const Behaviour* b) {
        return a->wakeOrder() < b->wakeOrder();
    }

    std::vector<Behaviour*> items_;
    std::size_t members_ = 0;
};

}  // namespace engine

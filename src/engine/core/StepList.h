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

    // Leaving only marks the entry (a scene teardown takes thousands); squeeze() drops marked
    // entries in one pass, at the start of a pass and before a behaviour that left is freed.
    void add(Behaviour& b) {
        const auto at = find(b);
        if (at != items_.end() && at->behaviour == &b) {
            if (!at->listed) --unlisted_;
            at->listed = true;
            return;
        }
        items_.insert(at, {&b, b.wakeOrder(), true});
    }
    void remove(Behaviour& b) {
        const auto at = find(b);
        if (at == items_.end() || at->behaviour != &b || !at->listed) return;
        at->listed = false;
        ++unlisted_;
    }
    void squeeze() {
        if (unlisted_ == 0) return;
        std::erase_if(items_, [](const Entry& e) { return !e.listed; });
        unlisted_ = 0;
    }

    // Steps may switch any behaviour on or off, this one included: after each step the pass goes
    // on with the first behaviour that woke later than the one that just ran.
    template <class Step>
    void run(Step step) {
        squeeze();
        for (std::size_t i = 0; i < items_.size();) {
            const Entry entry = items_[i];
            Behaviour* b = entry.behaviour;
            // Switching a behaviour or its object off unlists it at once, so a listed one is
            // active and enabled: only its own line is read to know whether it steps.
            if (entry.listed && b->started() && !b->isDestroyed()) step(*b);
            if (i < items_.size() && items_[i].behaviour == b) {
                ++i;
            } else {
                i = static_cast<std::size_t>(
                    std::upper_bound(
                        items_.begin(), items_.end(), entry.wakeOrder,
                        [](std::uint64_t order, const Entry& e) { return order < e.wakeOrder; }) -
                    items_.begin());
            }
        }
    }

private:
    // The wake order is kept beside the behaviour so that finding an entry reads only the list:
    // a teardown of thousands finds each one with no visit to the behaviours it passes over.
    struct Entry {
        Behaviour* behaviour;
        std::uint64_t wakeOrder;
        bool listed;
    };
    // The first entry that woke no earlier than `b`. A scene is built and torn down in wake order,
    // so the entry sought is most often the end or the one after the last found: those are tried
    // before a search, and a build or a teardown finds each entry in constant time.
    std::vector<Entry>::iterator find(const Behaviour& b) {
        const std::uint64_t order = b.wakeOrder();
        if (items_.empty() || items_.back().wakeOrder < order) return items_.end();
        std::size_t at = nextGuess_;
        if (at >= items_.size() || items_[at].wakeOrder != order) {
            const auto wokeBefore = [](const Entry& e, std::uint64_t o) { return e.wakeOrder < o; };
            const auto found = std::lower_bound(items_.begin(), items_.end(), order, wokeBefore);
            at = static_cast<std::size_t>(found - items_.begin());
        }
        nextGuess_ = at + 1;
        return items_.begin() + static_cast<std::ptrdiff_t>(at);
    }

    std::vector<Entry> items_;
    std::size_t nextGuess_ = 0;  // a guess only: checked before use, so it may be stale
    std::size_t unlisted_ = 0;
    std::size_t members_ = 0;
};

}  // namespace engine

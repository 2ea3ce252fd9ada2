#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/InplaceFunction.h"

namespace engine {

// A parameterless event with listeners added by code. A listener whose owner goes away removes
// itself with the id it was given.
class Signal {
public:
    using Listener = InplaceFunction<void(), 48>;
    using ListenerId = std::uint32_t;

    ListenerId addListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void removeListener(ListenerId id) {
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                        [id](const Entry& entry) { return entry.id == id; }),
                         listeners_.end());
    }
    void removeAllListeners() { listeners_.clear(); }
    // Runs a snapshot, so listeners may add or remove listeners while it runs.
    void invoke() const {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& entry : snapshot) entry.listener();
    }
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };

    std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
};

}  // namespace engine

#pragma once

#include <vector>

#include "engine/core/InplaceFunction.h"

namespace engine {

// A parameterless event with listeners added by code.
class Signal {
public:
    using Listener = InplaceFunction<void(), 48>;

    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    // Runs a snapshot, so listeners may add or clear listeners while it runs.
    void invoke() const {
        const std::vector<Listener> snapshot = listeners_;
        for (const Listener& listener : snapshot) listener();
    }
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine

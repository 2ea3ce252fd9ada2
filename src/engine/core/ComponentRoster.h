#pragma once

#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/TypeTable.h"

namespace engine {

// Every attached instance of one component type in the current engine, in the order they were
// attached, so per-frame passes need not scan the whole world. A component joins in onAttach and
// leaves in onDetach, just before it is freed. Leaving only blanks its entry (a scene teardown
// removes thousands); the blanks are squeezed out in one pass at the next read, so the list
// handed out never names freed memory, or once they are half the list, so a roster that nobody
// reads (the painter's, headless) does not grow with every scene. Entries may still be destroyed
// (awaiting the end of the frame) or inactive, which callers check.
template <class T>
class ComponentRoster {
public:
    static void add(T& component) {
        auto& roster = entries();
        component.rosterIndex_ = roster.items.size();
        roster.items.push_back(&component);
    }
    static void remove(T& component) {
        auto& roster = entries();
        const std::size_t index = component.rosterIndex_;
        if (index >= roster.items.size() || roster.items[index] != &component) return;
        roster.items[index] = nullptr;
        if (++roster.blanks * 2 > roster.items.size()) squeeze(roster);
    }
    static const std::vector<T*>& all() {
        auto& roster = entries();
        if (roster.blanks > 0) squeeze(roster);
        return roster.items;
    }

private:
    static ComponentList<T>& entries() { return context::rosters().of<T>(); }
    static void squeeze(ComponentList<T>& roster) {
        std::size_t kept = 0;
        for (T* item : roster.items) {
            if (!item) continue;
            item->rosterIndex_ = kept;
            roster.items[kept++] = item;
        }
        roster.items.resize(kept);
        roster.blanks = 0;
    }
};

}  // namespace engine

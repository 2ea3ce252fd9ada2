#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/TypeTable.h"

namespace engine {

// Every attached instance of one component type in the current engine, in the order they were
// attached, so per-frame passes need not scan the whole world. A component joins in onAttach and
// leaves in onDetach, just before it is freed, so the list never names freed memory; entries may
// still be destroyed (awaiting the end of the frame) or inactive, which callers check.
template <class T>
class ComponentRoster {
public:
    static void add(T& component) { list().push_back(&component); }
    static void remove(T& component) {
        auto& l = list();
        l.erase(std::remove(l.begin(), l.end(), &component), l.end());
    }
    static const std::vector<T*>& all() { return list(); }

private:
    static std::vector<T*>& list() { return context::rosters().of<T>(); }
};

}  // namespace engine

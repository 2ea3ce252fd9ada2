#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// One value per type, made on first use and reached by a small index that each type draws once
// per process. Lets the engine keep per-type state (shared managers, component rosters) as its own
// members instead of in statics that would outlive it.
template <template <class> class Value>
class TypeTable {
public:
    template <class T>
    Value<T>& of() {
        const std::size_t index = indexOf<T>();
        if (index >= slots_.size()) slots_.resize(index + 1);
        if (!slots_[index]) slots_[index] = std::make_unique<Holder<T>>();
        return static_cast<Holder<T>&>(*slots_[index]).value;
    }

private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T>
    struct Holder final : Slot {
        Value<T> value;
    };

    static std::size_t nextIndex() {
        static std::size_t next = 0;
        return next++;
    }
    template <class T>
    static std::size_t indexOf() {
        static const std::size_t index = nextIndex();
        return index;
    }

    std::vector<std::unique_ptr<Slot>> slots_;
};

}  // namespace engine

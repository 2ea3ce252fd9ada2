/*
 * Keeps, for each registered type, a factory and a copier that hand back a component ready to
 * attach. A name leads to a type index, and the type index leads to the entry, so both lookups end
 * at the same record.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"

namespace engine {

// Every component type that a file may name or that a copy may duplicate registers here once,
// under the name used in scene and template files.
class ComponentTypes {
public:
    struct Info {
        std::string name;
        std::function<std::unique_ptr<Component>()> create;
        std::function<std::unique_ptr<Component>(const Component&)> clone;
    };

    static ComponentTypes& instance();

    template <class T>
    void add(std::string name) {
        auto prepare = [](std::unique_ptr<T> c) -> std::unique_ptr<Component> {
            // Plain components have no callback mask; a behaviour needs its mask before
            // GameObject::attach, which does not set it.
            if constexpr (std::is_base_of_v<Behaviour, T>)
                setCallbacks(*c, Behaviour::callbacksOf<T>());
            return c;
        };
        Info info{name, [prepare] { return prepare(std::make_unique<T>()); },
                  [prepare](const Component& c) {
                      // The cast is unchecked, so the argument must really be a T; find(const
                      // Component&) ensures this by matching the dynamic type.
                      return prepare(std::make_unique<T>(static_cast<const T&>(c)));
                  }};
        byType_.insert_or_assign(std::type_index(typeid(T)), info);
        byName_.insert_or_assign(std::move(name), std::type_index(typeid(T)));
    }

    const Info* find(std::string_view name) const;
    const Info* find(const Component& component) const;

private:
    static void setCallbacks(Behaviour& b, std::uint8_t mask);
    std::unordered_map<std::type_index, Info> byType_;
    std::unordered_map<std::string, std::type_index> byName_;
};

}  // namespace engine

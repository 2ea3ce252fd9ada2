/*
 * Holds the lookups of the one shared registry, by written name and by live component; an
 * unregistered type yields null.
 */
#include "engine/core/ComponentTypes.h"

namespace engine {

ComponentTypes& ComponentTypes::instance() {
    static ComponentTypes types;
    return types;
}

const ComponentTypes::Info* ComponentTypes::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return nullptr;
    // Cannot throw: add() fills byType_ before byName_, and entries are not removed.
    return &byType_.at(it->second);
}

const ComponentTypes::Info* ComponentTypes::find(const Component& component) const {
    auto it = byType_.find(std::type_index(typeid(component)));
    return it == byType_.end() ? nullptr : &it->second;
}

void ComponentTypes::setCallbacks(Behaviour& b, std::uint8_t mask) {
    b.callbacks_ = mask;
}

}  // namespace engine

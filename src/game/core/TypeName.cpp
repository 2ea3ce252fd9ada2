/*
 * Shortens a compiler-mangled type name for display, keeping the mangled text when demangling
 * fails.
 */
#include "game/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace game {

std::string demangledTypeName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> full(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && full ? full.get() : mangled;
    // Drop namespaces but keep template arguments whole.
    const std::size_t open = name.find('<');
    // Searching back from the first '<' turns game::Box<game::Orb> into Box<game::Orb>.
    const std::size_t scope = name.rfind("::", open);
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace game

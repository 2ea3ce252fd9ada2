#pragma once

#include <string>
#include <typeinfo>

namespace game {

// The unqualified class name of T, as the log and made-up object names show it.
std::string demangledTypeName(const char* mangled);

template <class T>
std::string typeName() {
    return demangledTypeName(typeid(T).name());
}

}  // namespace game

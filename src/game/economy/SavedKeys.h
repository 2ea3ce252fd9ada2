#pragma once

#include <optional>
#include <string_view>

namespace game {

// Every key the game keeps in the saved settings, with the one type it is read as. A value of
// another type under one of these keys reads as the default.
class SavedKeys {
public:
    enum class Type { Int, Float, String };

    // The type the game reads the key as; none for a key the game does not use.
    static std::optional<Type> typeOf(std::string_view key);
    static const char* nameOf(Type type);
};

}  // namespace game

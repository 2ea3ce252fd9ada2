#pragma once

#include <optional>
#include <string_view>

namespace game {

// Every key the game keeps in the saved settings, with the one type it is read as and what writes
// it. A value of another type under one of these keys reads as the default.
class SavedKeys {
public:
    enum class Type { Int, Float, String };

    struct Key {
        std::string_view name;
        Type type;
        // What stores it during play; "nobody" for the design parameters, which only a person
        // (or --set) stores, to override their defaults.
        std::string_view writer;
    };
    // The fixed keys; each upgrade adds "Inc" + its ID + "Level" (int) and "Cost" (float), which
    // the shop writes.
    static const Key* begin();
    static const Key* end();

    // The type the game reads the key as; none for a key the game does not use.
    static std::optional<Type> typeOf(std::string_view key);
    static const char* nameOf(Type type);
};

}  // namespace game

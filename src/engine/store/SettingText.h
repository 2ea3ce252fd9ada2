#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/store/SettingsBackend.h"

namespace engine {

// A saved value as one line of text with its type in front ("int:3", "float:0.25",
// "string:Kart"), for stores that hold only text. Reading checks what the SQLite store checks: the
// type is one of ours, a whole number fits an int, a number is finite in float range.
class SettingText {
public:
    static std::string encode(const SettingValue& value);
    // Nothing when the text is not a value of its type (edited by hand, or cut short).
    static std::optional<SettingValue> decode(std::string_view text);
};

}  // namespace engine

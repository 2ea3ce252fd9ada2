/*
 * Turns parsed JSON values into the engine's plain types without coercion: a value of another JSON
 * type gives an empty optional, so a caller can keep what it had and report the mismatch. The
 * vector conversions share one array reader built on the float conversion, so a number that float
 * refuses also refuses the whole vector. Nothing here logs; kindOf only supplies words for
 * messages that callers write.
 */
#include "engine/data/JsonValues.h"

#include <cmath>
#include <limits>

namespace engine::json_values {

std::optional<bool> toBool(const nlohmann::json& value) {
    if (!value.is_boolean()) return std::nullopt;
    return value.get<bool>();
}

std::optional<std::string> toString(const nlohmann::json& value) {
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

std::optional<float> toFloat(const nlohmann::json& value) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    // Tested before the cast, because converting a double beyond float's range is undefined
    // behaviour: 1e39 is refused, while 0.1 is merely rounded.
    if (std::abs(number) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(number);
}

std::optional<int> toInt(const nlohmann::json& value) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    if (number != std::trunc(number)) return std::nullopt;
    // A double holds both limits of a 32-bit int exactly, so 2147483647 passes and 2147483648 is
    // refused before the cast could overflow.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

namespace {
// Reads the first `count` components of v from an array of exactly `count` numbers.
template <class V>
bool readComponents(const nlohmann::json& value, V& v, std::size_t count) {
    if (!value.is_array() || value.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<float> number = toFloat(value[i]);
        if (!number) return false;
        v[static_cast<typename V::length_type>(i)] = *number;
    }
    return true;
}
}  // namespace

std::optional<Vec2> toVec2(const nlohmann::json& value) {
    Vec2 v(0.0f);
    if (!readComponents(value, v, 2)) return std::nullopt;
    return v;
}

std::optional<Vec3> toVec3(const nlohmann::json& value) {
    Vec3 v(0.0f);
    if (!readComponents(value, v, 3)) return std::nullopt;
    return v;
}

std::optional<Vec4> toVec4(const nlohmann::json& value) {
    Vec4 v(1.0f);
    // With three numbers the second call writes only x, y and z, so w keeps its initial 1: [1, 0,
    // 0] gives (1, 0, 0, 1).
    if (readComponents(value, v, 4) || readComponents(value, v, 3)) return v;
    return std::nullopt;
}

std::string kindOf(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array of " + std::to_string(value.size());
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "a number";
        default:
            return "an unreadable value";
    }
}

}  // namespace engine::json_values

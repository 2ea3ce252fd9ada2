/*
 * Converts setting values to typed text and back. Encoding puts a prefix for the held type before
 * the value. Decoding picks the parser by that prefix and gives nothing when the prefix is unknown
 * or the number is not used up to its last character.
 */
#include "engine/store/SettingText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

constexpr std::string_view kIntPrefix = "int:";
constexpr std::string_view kFloatPrefix = "float:";
constexpr std::string_view kStringPrefix = "string:";

bool startsWith(std::string_view text, std::string_view prefix) {
    // Text shorter than the prefix is safe here: substr stops at its end and the comparison fails.
    return text.substr(0, prefix.size()) == prefix;
}

std::optional<SettingValue> decodeInt(std::string_view digits) {
    int number = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, number);
    // "12x" stops early and "2147483648" is out of range for a 32-bit int, so both give nothing.
    if (digits.empty() || error != std::errc() || stop != end) return std::nullopt;
    return number;
}

// No std::from_chars for floating point in every standard library the game builds with.
std::optional<SettingValue> decodeFloat(std::string_view digits) {
    const std::string text(digits);
    // strtod would skip leading spaces, so they are refused beforehand.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* stop = nullptr;
    const double number = std::strtod(text.c_str(), &stop);
    // A null character inside the text also stops strtod early and is refused here.
    if (stop != text.c_str() + text.size()) return std::nullopt;
    // Past float range (or infinite, or not a number) it would read as no sane amount.
    const float real = static_cast<float>(number);
    if (!std::isfinite(real)) return std::nullopt;
    return real;
}

}  // namespace

std::string SettingText::encode(const SettingValue& value) {
    if (const int* number = std::get_if<int>(&value)) {
        return std::string(kIntPrefix) + std::to_string(*number);
    }
    if (const float* real = std::get_if<float>(&value)) {
        // Nine significant digits read back as the same float.
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.9g", static_cast<double>(*real));
        return std::string(kFloatPrefix) + digits;
    }
    return std::string(kStringPrefix) + std::get<std::string>(value);
}

std::optional<SettingValue> SettingText::decode(std::string_view text) {
    if (startsWith(text, kIntPrefix)) return decodeInt(text.substr(kIntPrefix.size()));
    if (startsWith(text, kFloatPrefix)) return decodeFloat(text.substr(kFloatPrefix.size()));
    // The rest is taken as it stands, so "string:" alone is an empty string, not a failure.
    if (startsWith(text, kStringPrefix)) return std::string(text.substr(kStringPrefix.size()));
    return std::nullopt;
}

}  // namespace engine

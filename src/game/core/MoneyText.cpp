/*
 * Turns an amount into short text in two styles, one with a suffix from a table and one with a
 * dollar sign and a unit letter. Both pick a unit by size, divide by it and leave the digits to
 * NumberFormat.
 */
#include "game/core/MoneyText.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/core/NumberFormat.h"
#include "engine/services/Log.h"

namespace game {

namespace {

float powerOfTen(int exponent) {
    return static_cast<float>(std::pow(10.0, exponent));
}

std::string formatted(float value, std::string_view format) {
    if (format.size() >= 1 && (format[0] == 'F' || format[0] == 'f')) {
        // A bare "F" keeps these 2 decimals and "F1" parses to 1. "Fx" fails to parse and goes on
        // to the warning and the general format.
        int decimals = 2;
        const std::string_view digits = format.substr(1);
        if (digits.empty() ||
            std::from_chars(digits.data(), digits.data() + digits.size(), decimals).ec ==
                std::errc{}) {
            return engine::NumberFormat::fixed(value, decimals);
        }
    }
    if (!format.empty() && format != "G" && format != "g") {
        engine::Log::warning("Unsupported number format '" + std::string(format) +
                             "'; using the general format");
    }
    return engine::NumberFormat::general(value);
}

}  // namespace

std::string CompactMoneyText(float value) {
    static constexpr std::array<const char*, 10> kSuffixes{"",   "K",  "M",  "B",  "T",
                                                           "aa", "ab", "ac", "ad", "ae"};
    int power = 0;
    // Nine steps at most keep power / 3 inside the ten suffixes. 1500 reaches 10^3 but not 10^6,
    // so power ends at 3. Negative amounts never pass the test and stay unscaled.
    for (int i = 0; i < 9 && value >= powerOfTen(power + 3); ++i) power += 3;
    const float scaled = value / powerOfTen(power);
    std::string text = engine::NumberFormat::fixed(scaled, 2);
    const std::size_t n = text.size();
    // Cuts the decimals only when both are zero: "1.00" becomes "1", while "1.50" keeps its last
    // zero.
    if (n >= 3 && text[n - 1] == '0' && text[n - 2] == '0' &&
        (text[n - 3] == '.' || text[n - 3] == ',')) {
        text.resize(n - 3);
    }
    return text + kSuffixes[static_cast<std::size_t>(power / 3)];
}

std::string DollarMoneyText(float money, std::string_view format) {
    constexpr double kTrillion = 999999995904.0;  // 10^12 as a 32-bit float
    // The thresholds compare whole amounts, so 999.5 still reads "$999".
    double whole = std::trunc(static_cast<double>(money));
    if (whole > kTrillion)
        return "$" + formatted(static_cast<float>(money / kTrillion), format) + "T";
    if (whole > 1000000000.0) return "$" + formatted(money / 1000000000.0f, format) + "B";
    if (whole > 999999.0) return "$" + formatted(money / 1000000.0f, format) + "M";
    // `whole` only picks the unit; the digits come from the full amount, so 1999.9 with "F1" reads
    // "$2.0K".
    if (whole > 999.0) return "$" + formatted(money / 1000.0f, format) + "K";
    if (whole == 0.0) whole = 0.0;  // no "-0" for small negative amounts
    // Negative amounts fail every threshold above, so they end here without a unit letter.
    return "$" + engine::NumberFormat::fixed(whole, 0);
}

}  // namespace game

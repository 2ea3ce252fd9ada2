/*
 * Formats numbers with printf and then swaps in the chosen decimal separator. The separator is
 * read from the environment on first use and kept in one shared slot, which the setter overwrites
 * for all later calls.
 */
#include "engine/core/NumberFormat.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale>

namespace engine {

namespace {

char environmentSeparator() {
    try {
        // Built locally and not made global, so printf's own locale is unaffected.
        const std::locale user("");
        const char separator = std::use_facet<std::numpunct<char>>(user).decimal_point();
        return separator == ',' ? ',' : '.';
    } catch (const std::exception&) {
        return '.';  // the environment names a locale this system does not have
    }
}

char& separatorSlot() {
    // Initialised once; later changes to the environment are not seen.
    static char separator = environmentSeparator();
    return separator;
}

std::string withSeparator(std::string text) {
    // printf writes '.' under the "C" numeric locale the program keeps.
    std::replace(text.begin(), text.end(), '.', separatorSlot());
    return text;
}

}  // namespace

char NumberFormat::decimalSeparator() {
    return separatorSlot();
}

void NumberFormat::setDecimalSeparator(char separator) {
    separatorSlot() = separator;
}

std::string NumberFormat::general(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // Large values switch to an exponent: 1234567890 gives "1.234568e+09".
    std::snprintf(buffer, sizeof buffer, "%.7g", value);
    return withSeparator(buffer);
}

std::string NumberFormat::fixed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The largest double has 309 integer digits; with sign, point and 20 decimals that is 331
    // characters, so the text fits.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 20), value);
    return withSeparator(buffer);
}

}  // namespace engine

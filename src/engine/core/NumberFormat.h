#pragma once

#include <string>

namespace engine {

// Number text in the device culture: only the decimal separator varies ('.' unless the
// environment's numeric locale uses ','); there are never group separators.
class NumberFormat {
public:
    static char decimalSeparator();
    // Overrides the separator read from the environment (a setting, or a test).
    static void setDecimalSeparator(char separator);

    // At most 7 significant digits, no trailing zeros: 150 -> "150", 12.5 -> "12.5".
    static std::string general(double value);
    // Fixed-point with the given number of decimals: fixed(12.5, 2) -> "12.50".
    static std::string fixed(double value, int decimals);
};

}  // namespace engine

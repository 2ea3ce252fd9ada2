#pragma once

#include <string>
#include <string_view>

namespace game {

// Compact number text for money, prices, orb values, XP and wall health: 1500 -> "1.50K",
// 1000 -> "1K", 12.5 -> "12.50".
std::string CompactMoneyText(float value);

// The older dollar text: 1234 -> "$1.2K" with the format "F1"; 999.5 -> "$999". `format` is a
// fixed-point format "F<decimals>"; anything else falls back to the general number format.
std::string DollarMoneyText(float money, std::string_view format);

}  // namespace game

#pragma once

#include <array>
#include <cstdint>

namespace game {

// The element of an orb and of a shot; it indexes every per-element list in this order.
enum class OrbTypes : std::int32_t { Bullet = 0, Fire = 1, Ice = 2, Lightning = 3 };

inline constexpr std::array<const char*, 4> kOrbTypeNames{"Bullet", "Fire", "Ice", "Lightning"};

inline const char* OrbTypeName(OrbTypes type) {
    const auto i = static_cast<std::size_t>(type);
    return i < kOrbTypeNames.size() ? kOrbTypeNames[i] : "Unknown";
}

}  // namespace game

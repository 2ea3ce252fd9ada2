#pragma once

#include <cstddef>
#include <cstdint>

namespace game {

// Every sound of the game. The four shots come first, in element order (OrbTypes).
enum class Sound : std::int32_t {
    ShotBullet,
    ShotFire,
    ShotIce,
    ShotLightning,
    Hit,
    Money,
    Orb,
    Boost,
    Jump,
    Land,
    Crash,
    WallBreak,
    Evolve,
    Win,
    Refuse,
    Tap,
};

inline constexpr std::size_t kSoundCount = static_cast<std::size_t>(Sound::Tap) + 1;

}  // namespace game

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// How far the back eases swing past their ends.
inline constexpr float kBackOvershoot = 1.70158f;

enum class Ease : std::uint8_t { Linear, InQuad, OutQuad, InOutQuad, InBack, OutBack };
// The authored name of each ease, in the enumeration's order.
inline constexpr std::array<const char*, 6> kEaseNames{"linear",      "in-quad", "out-quad",
                                                       "in-out-quad", "in-back", "out-back"};

// The curve itself, for t already known to lie inside (0, 1).
inline float easeCurve(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            const float u = 2.0f - 2.0f * t;
            return 1.0f - 0.5f * u * u;
        }
        case Ease::InBack:
            return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot);
        }
    }
    return t;
}

// Eased progress for t in [0, 1]; the back eases overshoot by 1.70158. Inline: every tween step
// calls it.
inline float evaluateEase(Ease ease, float t) {
    // Exact ends, so that a finished tween lands on its end value to the bit.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return easeCurve(ease, t);
}

// "linear", "in-quad", "out-quad", "in-out-quad", "in-back", "out-back".
std::optional<Ease> easeFromName(std::string_view name);

}  // namespace engine

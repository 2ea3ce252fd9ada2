#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : std::uint8_t { Linear, InQuad, OutQuad, InOutQuad, InBack, OutBack };

// Eased progress for t in [0, 1]; the back eases overshoot by 1.70158.
float evaluateEase(Ease ease, float t);
// "linear", "in-quad", "out-quad", "in-out-quad", "in-back", "out-back".
std::optional<Ease> easeFromName(std::string_view name);

}  // namespace engine

#include "engine/tween/Ease.h"

#include <array>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::pair<std::string_view, Ease>, 6> kEaseNames{{
    {"linear", Ease::Linear},
    {"in-quad", Ease::InQuad},
    {"out-quad", Ease::OutQuad},
    {"in-out-quad", Ease::InOutQuad},
    {"in-back", Ease::InBack},
    {"out-back", Ease::OutBack},
}};

}  // namespace

std::optional<Ease> easeFromName(std::string_view name) {
    for (const auto& [easeName, ease] : kEaseNames) {
        if (easeName == name) return ease;
    }
    return std::nullopt;
}

}  // namespace engine

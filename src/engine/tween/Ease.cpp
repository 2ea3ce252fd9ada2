/*
 * Finds an authored ease name in kEaseNames; its index is the enumeration value.
 */
#include "engine/tween/Ease.h"

namespace engine {

std::optional<Ease> easeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kEaseNames.size(); ++i) {
        if (kEaseNames[i] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace engine

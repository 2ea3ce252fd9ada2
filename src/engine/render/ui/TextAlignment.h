/*
 * Defines horizontal text alignments, with their names in enum order.
 */
#pragma once

#include <array>

namespace engine {

enum class TextAlignment { Left, Center, Right };
inline constexpr std::array<const char*, 3> kTextAlignmentNames{"Left", "Center", "Right"};

}  // namespace engine

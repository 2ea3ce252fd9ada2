#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine::json_values {

// Conversions from authored JSON values; each yields nothing when the value does not fit.

std::optional<bool> toBool(const nlohmann::json& value);
std::optional<std::string> toString(const nlohmann::json& value);
std::optional<float> toFloat(const nlohmann::json& value);
// Whole numbers only (3 or 3.0), within the range of int.
std::optional<int> toInt(const nlohmann::json& value);
std::optional<Vec2> toVec2(const nlohmann::json& value);
std::optional<Vec3> toVec3(const nlohmann::json& value);
// Four numbers, or three with w = 1 (colours are usually written without alpha).
std::optional<Vec4> toVec4(const nlohmann::json& value);

// A short description of what a value is, for messages ("a string", "an array of 2", ...).
std::string kindOf(const nlohmann::json& value);

}  // namespace engine::json_values

// The game's logger, which is silent outside debug builds.
#pragma once

#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"

#include <exception>
#include <fmt/format.h>
#include <optional>
#include <string_view>

namespace velmora::VLog {

using HexColor = std::optional<std::string_view>;

void Log(std::string_view message, HexColor hexColor = {});
void LogWarning(std::string_view message, HexColor hexColor = {});
void LogError(std::string_view message, HexColor hexColor = {});
void LogException(const std::exception& exception);
// A line over the world from the origin along the direction, for a while; only in debug builds.
void DrawRay(Vec2 origin, Vec2 direction, Color color, float seconds, float length = 500.f);

bool IsLogEnabled();
// Both last until the running game quits.
void SetLogEnabled(bool enabled);
void SetPrefix(std::string_view prefix);

} // namespace velmora::VLog

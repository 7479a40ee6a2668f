// ISO 8601 week keys, such as 2026_W51, which name the weekly boards. A week ends on Monday at 00:00 UTC.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::LeaderboardWeekKey {

std::string FromDateTimeUtc(std::chrono::sys_seconds utc, int weekOffset = 0);
std::string FromUnixUtc(std::int64_t unixSeconds, int weekOffset = 0);
std::chrono::sys_days GetWeekEndUtc(std::chrono::sys_seconds utc);
std::int64_t SecondsUntilWeekEnd(std::int64_t unixSeconds);
// 0 when the key has none.
int GetWeekNumber(std::string_view weekKey);

} // namespace velmora::LeaderboardWeekKey

/*
 * Turns a UTC time into its week key and reads the week number back out of a key. Both the key and
 * the countdown start from GetWeekEndUtc, so they roll over at the same second.
 */
#include "core/platform/leaderboard_week_key.hpp"

#include <charconv>
#include <fmt/format.h>

namespace velmora::LeaderboardWeekKey {
using namespace std::chrono;

std::string FromDateTimeUtc(sys_seconds utc, int weekOffset) {
    // A week belongs to the year in which its Thursday falls.
    const sys_days thursday = GetWeekEndUtc(utc) + weeks(weekOffset) - days(4);
    const year weekYear = year_month_day(thursday).year();
    // Thursday 17 December 2026 lies 50 weeks after that year's first Thursday, 1 January, so the
    // key is 2026_W51.
    const weeks sinceFirst = floor<weeks>(thursday - sys_days(weekYear / January / Thursday[1]));
    return fmt::format("{}_W{:02}", static_cast<int>(weekYear), sinceFirst.count() + 1);
}

std::string FromUnixUtc(std::int64_t unixSeconds, int weekOffset) {
    return FromDateTimeUtc(sys_seconds(seconds(unixSeconds)), weekOffset);
}

sys_days GetWeekEndUtc(sys_seconds utc) {
    const sys_days date = floor<days>(utc);
    // The weekday difference wraps into 0 to 6 days, so Sunday goes back 6, and Monday at 00:00
    // already gets the next Monday.
    return date - (weekday(date) - Monday) + weeks(1);
}

std::int64_t SecondsUntilWeekEnd(std::int64_t unixSeconds) {
    const sys_seconds now{seconds(unixSeconds)};
    return (GetWeekEndUtc(now) - now).count();
}

int GetWeekNumber(std::string_view weekKey) {
    const std::size_t marker = weekKey.find("_W");
    if (marker == weekKey.npos)
        return 0;
    int number = 0;
    const char* const last = weekKey.data() + weekKey.size();
    const auto [end, error] = std::from_chars(weekKey.data() + marker + 2, last, number);
    // Trailing characters also give 0, as in 2026_W51x.
    return error == std::errc{} && end == last ? number : 0;
}

} // namespace velmora::LeaderboardWeekKey

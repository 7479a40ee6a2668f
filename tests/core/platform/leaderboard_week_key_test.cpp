/*
 * Checks the ISO week keys that name a weekly leaderboard, the time left until the week ends, and
 * the codes that store language names turn into. Dates are built in UTC by At and passed either as
 * time points or as Unix seconds, and both ways must agree on Monday 00:00 as the start of a week.
 */
#include "core/platform/leaderboard_week_key.hpp"
#include "core/platform/store_languages.hpp"

#include <gmock/gmock.h>

namespace velmora {
namespace {
using namespace std::chrono;

sys_seconds At(int y, unsigned m, unsigned d, int hour = 12, int minute = 0, int second = 0) {
    return sys_days(year(y) / month(m) / day(d)) + hours(hour) + minutes(minute) + seconds(second);
}

TEST(LeaderboardWeekKey, NamesTheIsoWeekAcrossYearEnds) {
    struct Case {
        sys_seconds Utc;
        const char* Key;
    };
    // An ISO week belongs to the year that holds its Thursday. Friday 2027-01-01 follows Thursday
    // 2026-12-31 and so lies in 2026_W53, while Monday 2024-12-30 comes before Thursday 2025-01-02
    // and so lies in 2025_W01. Taking the calendar year of the date itself would get both wrong.
    const Case cases[] = {
        // 2026 begins on a Thursday, so it has a week 53 that runs into 2027.
        {At(2026, 12, 27, 23, 59, 59), "2026_W52"},
        {At(2026, 12, 28, 0), "2026_W53"},
        {At(2026, 12, 31), "2026_W53"},
        {At(2027, 1, 1), "2026_W53"},
        {At(2027, 1, 3, 23, 59, 59), "2026_W53"},
        {At(2027, 1, 4, 0), "2027_W01"},
        // A leap year that begins on a Wednesday has one too.
        {At(2020, 12, 31), "2020_W53"},
        {At(2021, 1, 1), "2020_W53"},
        {At(2015, 12, 31), "2015_W53"},
        {At(2016, 1, 3), "2015_W53"},
        {At(2016, 1, 4), "2016_W01"},
        // And the last days of December can belong to the next year.
        {At(2024, 12, 29), "2024_W52"},
        {At(2024, 12, 30), "2025_W01"},
        {At(2008, 12, 29), "2009_W01"},
        {At(2026, 1, 26), "2026_W05"},
        {At(2026, 12, 18), "2026_W51"},
    };
    for (const Case& week : cases)
        EXPECT_EQ(LeaderboardWeekKey::FromDateTimeUtc(week.Utc), week.Key) << week.Key;
}

TEST(LeaderboardWeekKey, MovesByWholeWeeksAndCountsDownToMondayMidnight) {
    EXPECT_EQ(LeaderboardWeekKey::FromDateTimeUtc(At(2027, 1, 1), -1), "2026_W52");
    EXPECT_EQ(LeaderboardWeekKey::FromDateTimeUtc(At(2027, 1, 1), 1), "2027_W01");
    // From 2026_W53, 52 weeks back is 2026_W01 and one more is the last week of 2025, which has
    // 52.
    EXPECT_EQ(LeaderboardWeekKey::FromDateTimeUtc(At(2027, 1, 1), -53), "2025_W52");
    const auto unix = [](sys_seconds utc) { return utc.time_since_epoch().count(); };
    EXPECT_EQ(LeaderboardWeekKey::FromUnixUtc(unix(At(2026, 12, 28, 0)), -1), "2026_W52");

    // Midnight on Monday already belongs to the new week, so its end is a full seven days away and
    // never zero.
    EXPECT_EQ(LeaderboardWeekKey::GetWeekEndUtc(At(2026, 12, 28, 0)), sys_days(2027y / January / 4));
    EXPECT_EQ(LeaderboardWeekKey::GetWeekEndUtc(At(2027, 1, 3, 23)), sys_days(2027y / January / 4));
    EXPECT_EQ(LeaderboardWeekKey::SecondsUntilWeekEnd(unix(At(2026, 12, 28, 0))), 7 * 86400);
    EXPECT_EQ(LeaderboardWeekKey::SecondsUntilWeekEnd(unix(At(2027, 1, 3, 23, 59, 59))), 1);
    // This moment is -1 in Unix seconds, a Wednesday. One second ends that day, and Thursday to
    // Sunday add four more.
    EXPECT_EQ(LeaderboardWeekKey::SecondsUntilWeekEnd(unix(At(1969, 12, 31, 23, 59, 59))), 4 * 86400 + 1);
}

TEST(LeaderboardWeekKey, ReadsTheWeekNumberBackOrZero) {
    // Zero can stand for a bad key because ISO weeks count from 1. A missing "_W", missing digits,
    // trailing letters and a number too large for an int all give it.
    const std::pair<const char*, int> cases[] = {
        {"2026_W51", 51}, {"2027_W01", 1}, {"2026-51", 0},   {"", 0},
        {"2026_W", 0},    {"2026_Wx1", 0}, {"2026_W51b", 0}, {"2026_W99999999999", 0},
    };
    for (const auto& [key, week] : cases)
        EXPECT_EQ(LeaderboardWeekKey::GetWeekNumber(key), week) << key;
}

TEST(SteamLanguageUtility, TurnsStoreNamesIntoCodes) {
    // Blanks at the ends and the case of letters are ignored, and an unknown or empty name falls
    // back to "en".
    const std::pair<const char*, const char*> cases[] = {
        {" Brazilian ", "pt-BR"}, {"SCHINESE", "zh-CN"}, {"tchinese", "zh-TW"}, {"koreana", "ko"},
        {"bulgarian", "bg"},      {"english", "en"},     {"klingon", "en"},     {"", "en"},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(SteamLanguageUtility::GetIsoCode(name), code) << name;
}

} // namespace
} // namespace velmora

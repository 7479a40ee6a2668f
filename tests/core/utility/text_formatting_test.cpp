/*
 * Fixes the exact text of currency amounts, ordinals and log lines, the lifetime of debug rays,
 * and the arithmetic on Money that saturates instead of overflowing. The formatting and money
 * tests compare plain function results with expected values, mostly in tables. The VLog tests need
 * a launched game, since prefix, switch and build mode belong to it; a sink in the fixture
 * collects the lines they write.
 */
#include "core/utility/money.hpp"
#include "core/utility/strings_utility.hpp"
#include "core/utility/vlog.hpp"
#include "engine/render/picture.hpp"
#include "support/test_game.hpp"

#include <clocale>

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::Pair;

struct CurrencyCase {
    std::int64_t amount;
    std::string_view expected;
};

// The amount is divided by the largest tier that fits and cut, not rounded, to two decimals. An
// exact multiple shows none (1K) and exact tenths show one (1.1K); anything else shows two, so
// 1'001 reads 1.00K and can be told from a round 1'000.
TEST(StringsUtility, FormatsAmountsInTiersCuttingDecimalsOff) {
    constexpr Money kMax = std::numeric_limits<Money>::max();
    // Cutting keeps 999'999 at 999.99K, where rounding would give 1000.00K. Q is the last tier and
    // simply grows, up to 9223.37Q. The smallest value is a case of its own because its magnitude
    // does not fit in 64 signed bits.
    const CurrencyCase cases[] = {
        {0, "S 0"},
        {999, "S 999"},
        {-999, "-S 999"},
        {1'000, "S 1K"},
        {1'001, "S 1.00K"},
        {1'005, "S 1.00K"},
        {1'010, "S 1.01K"},
        {1'050, "S 1.05K"},
        {1'100, "S 1.1K"},
        {1'234, "S 1.23K"},
        {1'999, "S 1.99K"},
        {9'999, "S 9.99K"},
        {12'345, "S 12.34K"},
        {999'999, "S 999.99K"},
        {1'000'000, "S 1M"},
        {1'005'000, "S 1.00M"},
        {1'200'000, "S 1.2M"},
        {1'234'567, "S 1.23M"},
        {999'999'999, "S 999.99M"},
        {2'500'000'000, "S 2.5B"},
        {1'234'567'890'123, "S 1.23T"},
        {999'999'999'999'999, "S 999.99T"},
        {1'000'000'000'000'000, "S 1Q"},
        {1'234'567'890'123'456'789, "S 1234.56Q"},
        {kMax, "S 9223.37Q"},
        {-1'500, "-S 1.5K"},
        {-kMax, "-S 9223.37Q"},
        {std::numeric_limits<Money>::min(), "-S 9223.37Q"},
    };
    for (const auto& [amount, expected] : cases)
        EXPECT_EQ(StringsUtility::FormatCurrency(amount, "S"), expected) << amount;
}

TEST(StringsUtility, KeepsTheBlankWithoutASymbolAndDefaultsToGold) {
    EXPECT_EQ(StringsUtility::FormatCurrency(999, ""), " 999");
    EXPECT_EQ(StringsUtility::FormatCurrency(-1'500, ""), "- 1.5K");
    EXPECT_EQ(StringsUtility::FormatCurrency(1'200'000), "<sprite name=Gold_Icon> 1.2M");
    // The 32-bit amounts that counters pass give what the 64-bit ones do.
    for (const std::int32_t amount : {std::numeric_limits<std::int32_t>::min(), -1'000, 0, 2'147'483'647})
        EXPECT_EQ(StringsUtility::FormatCurrency(amount, "S"), StringsUtility::FormatCurrency(Money{amount}, "S"));
}

TEST(StringsUtility, IgnoresThePlayersLocale) {
    // A locale with other separators must not reach the counters; only the C locale may exist on this machine.
    const std::locale previous = std::locale::global(std::locale::classic());
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) {
        try {
            std::locale::global(std::locale(name));
        } catch (const std::runtime_error&) {
            continue;
        }
        std::setlocale(LC_ALL, name);
        EXPECT_EQ(StringsUtility::FormatCurrency(1'234'567, "S"), "S 1.23M") << name;
        EXPECT_EQ(StringsUtility::FormatCurrency(999, "S"), "S 999") << name;
    }
    // Both settings are global to the process and would leak into later tests. The EXPECT checks
    // above do not stop on failure, so this is reached in that case too.
    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");
}

TEST(StringsUtility, FormatsOrdinals) {
    // The last two digits decide first: 11 to 13 take "th", otherwise the last digit chooses. The
    // sign does not affect the ending, and the smallest value is shown with the largest magnitude
    // that fits, ending in 807.
    const std::pair<std::int64_t, std::string_view> cases[] = {
        {0, "0th"},     {1, "1st"},
        {2, "2nd"},     {3, "3rd"},
        {4, "4th"},     {11, "11th"},
        {12, "12th"},   {13, "13th"},
        {21, "21st"},   {22, "22nd"},
        {101, "101st"}, {111, "111th"},
        {112, "112th"}, {-3, "-3rd"},
        {-11, "-11th"}, {std::numeric_limits<std::int64_t>::min(), "-9223372036854775807th"},
    };
    for (const auto& [amount, expected] : cases)
        EXPECT_EQ(StringsUtility::FormatNumber(amount), expected) << amount;
}

TEST(Money, SaturatesAndRoundsHalfToEven) {
    constexpr Money kMax = std::numeric_limits<Money>::max();
    constexpr Money kMin = std::numeric_limits<Money>::min();
    EXPECT_EQ(SaturatingAdd(kMax, 1), kMax);
    EXPECT_EQ(SaturatingAdd(kMin, -1), kMin);
    EXPECT_EQ(SaturatingAdd(kMax, -1), kMax - 1);
    // kMax / 2 + 1 is 2^62, and twice that is 2^63, one past the largest value; kMin times -1
    // lands on the same number.
    EXPECT_EQ(SaturatingMultiply(kMax / 2 + 1, 2), kMax);
    EXPECT_EQ(SaturatingMultiply(kMax, -2), kMin);
    EXPECT_EQ(SaturatingMultiply(kMin, -1), kMax);
    EXPECT_EQ(SaturatingAbs(kMin), kMax);

    // Halves go to the even neighbour: 1.5 and 2.5 both give 2. Values beyond the range are held
    // at its ends and NaN gives 0, since converting such doubles directly is undefined in C++.
    const std::pair<double, Money> rounding[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2},      {-0.5, 0},      {-1.5, -2},        {-2.5, -2},
        {2.4, 2}, {2.6, 3}, {1e300, kMax}, {-1e300, kMin}, {std::nan(""), 0},
    };
    for (const auto& [value, expected] : rounding)
        EXPECT_EQ(RoundToMoney(value), expected) << value;
    EXPECT_EQ(ScaleMoney(kMax, 1.), kMax) << "a factor of 1 must not lose the low digits";
    EXPECT_EQ(ScaleMoney(kMax, 2.), kMax);
    EXPECT_EQ(ScaleMoney(5, 0.5), 2);
}

class VLogTest : public GameTest {
protected:
    void Relaunch(bool debugBuild) {
        Options.Core.DebugBuild = debugBuild;
        LaunchEmpty();
    }

    std::vector<std::pair<LogLevel, std::string>> Written;

private:
    // Declared after Written, so the sink is destroyed first and does not outlive the vector it
    // fills. Each view is copied into a string.
    LogSink _sink{[this](LogLevel level, std::string_view line) { Written.emplace_back(level, line); }};
};

TEST_F(VLogTest, WritesPrefixedLinesAtThreeLevels) {
    VLog::Log("[GameScene] ready");
    VLog::LogWarning("CoinsManager: many", "#ff0000");
    VLog::LogError("boom", "");
    VLog::LogException(std::runtime_error("thrown"));
    VLog::SetPrefix("Other");
    VLog::Log("after");
    EXPECT_THAT(Written, ElementsAre(Pair(LogLevel::Info, "VelmoraLog - [GameScene] ready"),
                                     Pair(LogLevel::Warning, "<color=#ff0000>VelmoraLog - CoinsManager: many</color>"),
                                     Pair(LogLevel::Error, "<color=>VelmoraLog - boom</color>"),
                                     Pair(LogLevel::Error, "thrown"), Pair(LogLevel::Info, "Other - after")));

    // The prefix and the switch belong to the game that set them.
    Written.clear();
    VLog::SetLogEnabled(false);
    VLog::Log("hidden");
    Relaunch(true);
    VLog::Log("again");
    EXPECT_THAT(Written, ElementsAre(Pair(LogLevel::Info, "VelmoraLog - again")));
}

TEST_F(VLogTest, IsSilentOutsideDebugBuilds) {
    Relaunch(false);
    // The switch cannot override the build: IsLogEnabled needs both a debug build and the switch
    // on, and exceptions are held back as well.
    VLog::SetLogEnabled(true);
    EXPECT_FALSE(VLog::IsLogEnabled());
    VLog::Log("a");
    VLog::LogWarning("b");
    VLog::LogError("c", "#fff");
    VLog::LogException(std::runtime_error("d"));
    EXPECT_THAT(Written, testing::IsEmpty());

    Relaunch(true);
    EXPECT_TRUE(VLog::IsLogEnabled());
    VLog::SetLogEnabled(false);
    EXPECT_FALSE(VLog::IsLogEnabled());
    VLog::SetLogEnabled(true);
    EXPECT_TRUE(VLog::IsLogEnabled());
}

TEST_F(VLogTest, DrawsRaysForTheirTimeInDebugBuildsOnly) {
    Relaunch(true);
    // The fourth argument is the time shown: 0.5 is over after the first Run of 1, and 2 after the
    // second, at 2.5 in total.
    VLog::DrawRay({1.f, 2.f}, {0.f, 1.f}, Color::FromRgb(0xff0000), 0.5f, 3.f);
    VLog::DrawRay({0.f, 0.f}, {1.f, 0.f}, Color::White(), 2.f);
    EXPECT_EQ(Picture::Current().DebugLineCount(), 2u);
    Run(1.f);
    EXPECT_EQ(Picture::Current().DebugLineCount(), 1u);
    Run(1.5f);
    EXPECT_EQ(Picture::Current().DebugLineCount(), 0u);

    Relaunch(false);
    VLog::DrawRay({0.f, 0.f}, {1.f, 0.f}, Color::White(), 2.f);
    EXPECT_EQ(Picture::Current().DebugLineCount(), 0u);
}

} // namespace
} // namespace velmora

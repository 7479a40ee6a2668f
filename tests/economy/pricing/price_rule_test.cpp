/*
 * Pins down three calculations with hand-worked numbers: the price of a level along a curve, a
 * percentage off a price, and a value that runs from base to maximum along a curve. The inputs are
 * built in place and no game is launched, so the cases do not depend on one another or on their
 * order.
 */
#include "economy/pricing/priced_entry.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The curve's value equals the share of the levels reached, which keeps the expected numbers easy
// to work out.
const Curve kStraight{{{0.f, 0.f}, {1.f, 1.f}}};
// A single key at the origin: the curve gives 0 at every level, so the price stays at the base.
const Curve kFlat{{Vec2{}}};

PricedEntry Entry(Money base, Money max, Curve curve = kStraight) {
    PricedEntry entry;
    entry.BasePrice = base;
    entry.MaxPrice = max;
    entry.PriceCurve = std::move(curve);
    return entry;
}

struct PriceCase {
    std::string_view name;
    PricedEntry entry;
    int level;
    int lastLevel;
    float multiplier;
    Money expected;
};

TEST(PriceRule, RoundsToFivesHalfToEvenThenScalesAndNeverWrapsOrTurnsNegative) {
    // Half way, for example, 10 + 989 × 0.5 = 504.5, or 100.9 fives, which rounds to 101 fives and
    // 505. At the end 999 is 199.8 fives, so the price is 1000. With a multiplier, 15 × 1.5 = 22.5
    // is cut to 22 and not rounded to fives again.
    const PriceCase cases[] = {
        {"the curve's start", Entry(10, 999), 0, 50, 1.f, 10},
        {"half way: 504.5 is 101 fives", Entry(10, 999), 25, 50, 1.f, 505},
        {"the end passes a max that is no multiple of 5", Entry(10, 999), 50, 50, 1.f, 1000},
        {"beyond the end stays at the max", Entry(10, 999), 500, 50, 1.f, 1000},
        {"12.5 is 2.5 fives, which rounds down to even", Entry(0, 25), 1, 2, 1.f, 10},
        {"17.5 is 3.5 fives, which rounds up to even", Entry(0, 35), 1, 2, 1.f, 20},
        {"the multiplier comes after the rounding and truncates", Entry(15, 15), 3, 10, 1.5f, 22},
        {"a flat curve costs the rounded base at every level", Entry(13, 999, kFlat), 40, 50, 1.f, 15},
        {"a last level of 0 counts as 1", Entry(0, 100), 1, 0, 1.f, 100},
        {"a negative last level counts as 1", Entry(0, 100), 1, -4, 1.f, 100},
        {"a price at the top of 64 bits saturates", Entry(kMaxMoney, kMaxMoney), 0, 10, 1.f, kMaxMoney},
        {"and does so under a multiplier too", Entry(kMaxMoney / 2, kMaxMoney / 2), 0, 10, 3.f, kMaxMoney},
        {"a negative base costs nothing rather than pays", Entry(-500, -100), 0, 10, 1.f, 0},
        {"a negative multiplier costs nothing", Entry(100, 100), 0, 10, -2.f, 0},
    };
    for (const PriceCase& test : cases)
        EXPECT_EQ(test.entry.PriceAt(test.level, test.lastLevel, test.multiplier), test.expected) << test.name;
}

TEST(PriceRule, TheFirstOverrideForALevelWinsAsWrittenWithoutRoundingOrMultiplier) {
    PricedEntry entry = Entry(100, 1000);
    entry.OverriddenPrices = {{.Level = 3, .Price = 7}, {.Level = 3, .Price = 9000}, {.Level = 4, .Price = 12}};
    // Rounding to fives would give 5 and the multiplier 14, so a 7 shows that neither was applied.
    EXPECT_EQ(entry.PriceAt(3, 10, 2.f), 7);
    EXPECT_EQ(entry.PriceAt(4, 10, 2.f), 12);
    // Any other level follows the curve: 100 + 900 * 0.2 = 280, doubled.
    EXPECT_EQ(entry.PriceAt(2, 10, 2.f), 560);
}

TEST(PriceRule, ADiscountTakesWholePercentsExactlyAndRoundsDown) {
    const struct {
        Money price;
        int percentage;
        Money expected;
    } cases[] = {
        {1000, 0, 1000},
        {1000, 25, 750},
        {999, 50, 499},
        {1000, 100, 0},
        {1000, 250, 0},
        {1000, -10, 1000},
        {0, 10, 0},
        // Exact where a double would be off by hundreds.
        {kMaxMoney, 1, 9131138316486228048},
    };
    // Percentages outside 0 to 100 act as the nearer limit. 999 less half is 499.5, cut to 499. In
    // the last case price × 99 does not fit in 64 bits, so the product must not be formed directly
    // in that type.
    for (const auto& test : cases)
        EXPECT_EQ(DiscountedPrice(test.price, test.percentage), test.expected)
            << test.price << " less " << test.percentage << "%";
}

TEST(ValueRule, RunsFromBaseToMaxByLevelAndReadsAStackSizeOfZeroAsTheStart) {
    EXPECT_FLOAT_EQ(CurveValueAt(kStraight, 2.f, 12.f, 0, 10), 2.f);
    EXPECT_FLOAT_EQ(CurveValueAt(kStraight, 2.f, 12.f, 5, 10), 7.f);
    EXPECT_FLOAT_EQ(CurveValueAt(kStraight, 2.f, 12.f, 10, 10), 12.f);
    EXPECT_FLOAT_EQ(CurveValueAt(kStraight, 2.f, 12.f, 30, 10), 12.f);
    // 0 / 0 would be NaN all the way through.
    EXPECT_FLOAT_EQ(CurveValueAt(kStraight, 2.f, 12.f, 0, 0), 2.f);
    // Past the start with no levels to divide by counts as the end of the curve.
    EXPECT_FLOAT_EQ(CurveValueAt(kStraight, 2.f, 12.f, 3, 0), 12.f);
    // A curve that leaves 0..1 is held inside it.
    EXPECT_FLOAT_EQ(CurveValueAt(Curve{{{0.f, -1.f}, {1.f, 3.f}}}, 2.f, 12.f, 0, 10), 2.f);
    // Unheld, the curve's 3 would give 2 + 10 × 3 = 32, and the −1 above would give −8.
    EXPECT_FLOAT_EQ(CurveValueAt(Curve{{{0.f, -1.f}, {1.f, 3.f}}}, 2.f, 12.f, 10, 10), 12.f);
}

} // namespace
} // namespace velmora

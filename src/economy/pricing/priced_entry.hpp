// The one rule by which items and upgrades turn the count owned into the price of the next.
#pragma once

#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "engine/data/record.hpp"
#include "engine/math/curve.hpp"
#include "engine/math/vector.hpp"

#include <vector>

namespace velmora {

struct OverridenLevelPrice {
    int Level = 0;
    Money Price = 0;
    VELMORA_RECORD(Level, Price)
};

struct PricedEntry {
    Money BasePrice = 10;
    Money MaxPrice = 999;
    // One flat key: an entry without a curve costs its base price at every level.
    Curve PriceCurve{{Vec2{}}};
    int MaxStackSize = 50;
    std::vector<OverridenLevelPrice> OverriddenPrices;
    velmora::CoinType CoinType = velmora::CoinType::Gold;

    // The curve ends at lastLevel (taken as 1 when lower). An overridden price is neither rounded nor multiplied.
    // The result is a multiple of 5 before the multiplier, never negative, and saturates instead of wrapping.
    Money PriceAt(int level, int lastLevel, float difficultyMultiplier) const;
};

// What the shop charges: the price less a whole percentage, rounded down. 100% or more is free; below 0% is none.
Money DiscountedPrice(Money price, int discountPercentage);

// Base to max along the curve, reached at level maxStackSize; a stack size of 0 reads level 0 as the curve's start.
float CurveValueAt(const Curve& curve, float baseValue, float maxValue, int level, int maxStackSize);

} // namespace velmora

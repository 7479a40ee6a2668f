// The one rule by which items and upgrades turn the count owned into the price of the next.
#pragma once

#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "engine/data/record.hpp"
#include "engine/math/curve.hpp"

namespace velmora {

struct OverridenLevelPrice {
    int Level = 0;
    Money Price = 0;
    VELMORA_RECORD(Level, Price)
};

struct PricedEntry {
    Money BasePrice = 10;
    Money MaxPrice = 999;
    Curve PriceCurve{{Vec2{}}};
    int MaxStackSize = 50;
    std::vector<OverridenLevelPrice> OverriddenPrices;
    velmora::CoinType CoinType = velmora::CoinType::Gold;

    // The curve ends at lastLevel. An overridden price is neither rounded nor multiplied.
    Money PriceAt(int level, int lastLevel, float difficultyMultiplier) const;
};

} // namespace velmora

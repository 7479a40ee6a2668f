// The price tags of the shop windows: what a discount leaves of a price, and how a price with its struck full price
// reads.
#pragma once

#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"

#include <string>

namespace velmora {

// The price less a whole-percent discount, rounded down. It never goes below 0, however large the discount.
Money ShopPrice(Money fullPrice, int discountPercentage);

// The full price shown struck beside a discounted one, worked back from the discounted price (price / (1 - d/100),
// halves to even), so that the two always agree on screen. Without a discount, or at 100% and more, where nothing
// can be worked back, it is the price itself.
Money StruckFullPrice(Money discountedPrice, int discountPercentage);

// The tag of a row: the price, and under it the struck full price while a discount of less than 100% applies.
std::string PriceTagText(Money price, int discountPercentage, CoinType coinType);

} // namespace velmora

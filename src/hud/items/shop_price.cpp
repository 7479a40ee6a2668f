#include "hud/items/shop_price.hpp"

#include "core/utility/strings_utility.hpp"
#include "economy/pricing/priced_entry.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

// Small beside the price, yet readable on a phone.
constexpr int kStruckTextSize = 30;

} // namespace

Money ShopPrice(Money fullPrice, int discountPercentage) {
    return DiscountedPrice(fullPrice, discountPercentage);
}

Money StruckFullPrice(Money discountedPrice, int discountPercentage) {
    if (discountPercentage <= 0 || discountPercentage >= 100)
        return discountedPrice;
    // price * 100 / (100 - d) exactly: the whole parts and the rest apart, so that no price overflows on the way.
    const Money kept = 100 - discountPercentage;
    const Money rest = discountedPrice % kept * 100;
    Money quotient = SaturatingAdd(SaturatingMultiply(discountedPrice / kept, 100), rest / kept);
    const Money twiceRemainder = rest % kept * 2;
    if (twiceRemainder > kept || (twiceRemainder == kept && quotient % 2 != 0))
        quotient = SaturatingAdd(quotient, 1);
    return quotient;
}

std::string PriceTagText(Money price, int discountPercentage, CoinType coinType) {
    const std::string tag = CurrencyTag(coinType);
    std::string text = StringsUtility::FormatCurrency(price, tag);
    if (discountPercentage > 0 && discountPercentage < 100)
        text += fmt::format("\n<size={}><color=disabled><s>{}</s></color></size>", kStruckTextSize,
                            StringsUtility::FormatCurrency(StruckFullPrice(price, discountPercentage), tag));
    return text;
}

} // namespace velmora

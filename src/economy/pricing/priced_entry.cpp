#include "economy/pricing/priced_entry.hpp"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// NaN counts as the curve's start.
float ClampUnit(float value) {
    return std::isnan(value) ? 0.f : std::clamp(value, 0.f, 1.f);
}

} // namespace

Money PricedEntry::PriceAt(int level, int lastLevel, float difficultyMultiplier) const {
    const auto fixed = std::ranges::find(OverriddenPrices, level, &OverridenLevelPrice::Level);
    if (fixed != OverriddenPrices.end())
        return fixed->Price;

    const float x = static_cast<float>(level) / static_cast<float>(std::max(lastLevel, 1));
    const float t = ClampUnit(PriceCurve.Evaluate(x));
    const float base = static_cast<float>(BasePrice);
    const float price = base + (static_cast<float>(MaxPrice) - base) * t;
    const float rounded = static_cast<float>(RoundHalfToEven(price / 5.f)) * 5.f;
    // In double, so that a price near the top of 64 bits saturates rather than overflowing a float to infinity.
    const double scaled = static_cast<double>(rounded) * static_cast<double>(difficultyMultiplier);
    return std::max<Money>(SaturatingCast<Money>(std::trunc(scaled)), 0);
}

Money DiscountedPrice(Money price, int discountPercentage) {
    const int percentage = std::clamp(discountPercentage, 0, 100);
    if (price <= 0 || percentage == 100)
        return 0;
    // Exact, and in range for any price: the hundreds and the rest are scaled apart.
    const Money kept = 100 - percentage;
    return price / 100 * kept + price % 100 * kept / 100;
}

float CurveValueAt(const Curve& curve, float baseValue, float maxValue, int level, int maxStackSize) {
    const float x = ClampUnit(static_cast<float>(level) / static_cast<float>(maxStackSize));
    const float t = ClampUnit(curve.Evaluate(x));
    return baseValue + (maxValue - baseValue) * t;
}

} // namespace velmora

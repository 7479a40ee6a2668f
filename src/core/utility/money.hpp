// Balances, prices and payouts: 64-bit amounts whose arithmetic saturates.
#pragma once

#include "engine/math/math.hpp"

#include <cstdint>
#include <limits>

namespace velmora {

using Money = std::int64_t;

inline constexpr Money kMaxMoney = std::numeric_limits<Money>::max();
inline constexpr Money kMinMoney = std::numeric_limits<Money>::min();

constexpr Money SaturatingAdd(Money a, Money b) {
    Money sum = 0;
    return !__builtin_add_overflow(a, b, &sum) ? sum : b > 0 ? kMaxMoney : kMinMoney;
}

constexpr Money SaturatingMultiply(Money a, Money b) {
    Money product = 0;
    return !__builtin_mul_overflow(a, b, &product) ? product : (a < 0) == (b < 0) ? kMaxMoney : kMinMoney;
}

constexpr Money SaturatingAbs(Money amount) {
    return amount < 0 ? SaturatingMultiply(amount, -1) : amount;
}

// Half to even; NaN is 0.
inline Money RoundToMoney(double value) {
    return SaturatingCast<Money>(RoundHalfToEven(value));
}

// A factor of 1 leaves even an amount too large for a double as it is.
inline Money ScaleMoney(Money amount, double factor) {
    return factor == 1. ? amount : RoundToMoney(static_cast<double>(amount) * factor);
}

} // namespace velmora

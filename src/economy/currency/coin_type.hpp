// The four currencies.
#pragma once

#include "engine/base/names.hpp"

#include <string>

namespace velmora {

enum class CoinType { Gold = 0, Poop = 1, RAM = 2, Cosmetic = 3 };

// "<sprite name=Gold_Icon>": the inline icon of a currency in a text.
inline std::string CurrencyTag(CoinType coinType) {
    return "<sprite name=" + std::string(EnumName(coinType)) + "_Icon>";
}

} // namespace velmora

// Turns amounts into the short texts of counters and price tags.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::StringsUtility {

// Sign, symbol, a blank and the amount: 999, 1K, 1.2M, 1.23B. Decimals are cut off, never rounded.
std::string FormatCurrency(std::int64_t amount, std::string_view currencySymbol = "<sprite name=Gold_Icon>");
// An ordinal: 1st, 22nd.
std::string FormatNumber(std::int64_t amount);

} // namespace velmora::StringsUtility

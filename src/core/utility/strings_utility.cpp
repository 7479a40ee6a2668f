/*
 * Formats the magnitude of an amount, taken through SaturatingAbs, and puts the sign back in
 * front. The lowest value has no positive counterpart, so it reads as kMaxMoney instead of
 * overflowing.
 */
#include "core/utility/strings_utility.hpp"

#include "core/utility/money.hpp"

#include <fmt/format.h>

namespace velmora::StringsUtility {
namespace {

std::string FormatTier(Money magnitude) {
    if (magnitude < 1000)
        return fmt::to_string(magnitude);
    std::string_view suffixes = "KMBTQ";
    Money divisor = 1000;
    // Stopping at the last suffix keeps the divisor at 10^15 or below: kMaxMoney gives 9223.37Q.
    for (; suffixes.size() > 1 && magnitude / divisor >= 1000; divisor *= 1000)
        suffixes.remove_prefix(1);

    const Money whole = magnitude / divisor;
    // 1,234,567 gives whole 1 and thousandths 234, cut to 1.23M; 1,050,000 gives 50, padded to
    // 1.05M.
    const Money thousandths = magnitude % divisor / (divisor / 1000);
    if (thousandths == 0)
        return fmt::format("{}{}", whole, suffixes.front());
    if (thousandths % 100 == 0)
        return fmt::format("{}.{}{}", whole, thousandths / 100, suffixes.front());
    return fmt::format("{}.{:02}{}", whole, thousandths / 10, suffixes.front());
}

} // namespace

std::string FormatCurrency(std::int64_t amount, std::string_view currencySymbol) {
    return fmt::format("{}{} {}", amount < 0 ? "-" : "", currencySymbol, FormatTier(SaturatingAbs(amount)));
}

std::string FormatNumber(std::int64_t amount) {
    const Money magnitude = SaturatingAbs(amount);
    // A tens digit of 1 forces "th": 112 becomes 112th, not 112nd.
    const Money digit = magnitude / 10 % 10 == 1 ? 0 : magnitude % 10;
    const char* suffix = digit == 1 ? "st" : digit == 2 ? "nd" : digit == 3 ? "rd" : "th";
    return fmt::format("{}{}{}", amount < 0 ? "-" : "", magnitude, suffix);
}

} // namespace velmora::StringsUtility

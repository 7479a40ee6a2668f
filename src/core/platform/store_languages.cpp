/*
 * Looks up a store language name in a fixed table by linear search and falls back to English.
 */
#include "core/platform/store_languages.hpp"

#include "engine/base/text.hpp"

#include <algorithm>
#include <cctype>

namespace velmora::SteamLanguageUtility {
namespace {

// Names must be in lower case here, as GetIsoCode lowers the letters of its input and not those of
// the table.
constexpr std::pair<std::string_view, std::string_view> kSteamToIsoMap[] = {
    {"arabic", "ar"},   {"bulgarian", "bg"}, {"schinese", "zh-CN"}, {"tchinese", "zh-TW"}, {"czech", "cs"},
    {"danish", "da"},   {"dutch", "nl"},     {"english", "en"},     {"finnish", "fi"},     {"french", "fr"},
    {"german", "de"},   {"greek", "el"},     {"hungarian", "hu"},   {"italian", "it"},     {"japanese", "ja"},
    {"koreana", "ko"},  {"norwegian", "no"}, {"polish", "pl"},      {"portuguese", "pt"},  {"brazilian", "pt-BR"},
    {"romanian", "ro"}, {"russian", "ru"},   {"spanish", "es"},     {"swedish", "sv"},     {"thai", "th"},
    {"turkish", "tr"},  {"ukrainian", "uk"}, {"vietnamese", "vi"}};

} // namespace

std::string_view GetIsoCode(std::string_view steamLanguage) {
    // Taken as unsigned char because std::tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    const auto lower = [](unsigned char letter) { return std::tolower(letter); };
    // The whole name must match: " Koreana " is trimmed and lowered to give "ko", while "korean"
    // is one letter short and ends at "en".
    for (const auto& [name, code] : kSteamToIsoMap)
        if (std::ranges::equal(Trim(steamLanguage), name, {}, lower))
            return code;
    return "en";
}

} // namespace velmora::SteamLanguageUtility

// Turns the desktop store's language names into language codes.
#pragma once

#include <string_view>

namespace velmora::SteamLanguageUtility {

// Ignores case and surrounding blanks; "en" for a name that it does not know.
std::string_view GetIsoCode(std::string_view steamLanguage);

} // namespace velmora::SteamLanguageUtility

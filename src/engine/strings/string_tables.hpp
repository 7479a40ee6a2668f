// The game's texts in each language: every JSON file of strings/<locale>/, merged.
#pragma once

#include "engine/base/event.hpp"
#include "engine/base/text.hpp"
#include "engine/strings/localized_entry.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora {

class Assets;

class StringTables {
public:
    using Table = std::unordered_map<std::string, std::string, StringHash, std::equal_to<>>;

    static constexpr std::string_view kDefaultLocale = "en-US";

    explicit StringTables(Assets& assets);

    static StringTables& Current();

    std::vector<std::string> AvailableLocales() const;
    const std::string& Locale() const { return _locale; }
    // False, and no change, when there is no such locale.
    bool SelectLocale(std::string_view locale);

    bool Contains(std::string_view key) const { return _defaults.contains(key); }
    // Falls back to the default locale; a key that is missing there too is an error and shows as itself.
    std::string Get(std::string_view key, const TextArguments& arguments = {}) const;

    Table LoadTable(std::string_view locale) const;
    // Replaces each {name} that has an argument and leaves all else as it is.
    static std::string Format(std::string_view text, const TextArguments& arguments);

    Event<> OnLocaleChanged;

private:
    const Assets& _assets;
    std::string _locale{kDefaultLocale};
    Table _defaults;
    Table _selected;
};

} // namespace velmora

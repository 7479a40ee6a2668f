/*
 * Looks a key up in the selected locale's table first and in the default locale's second, then
 * fills in its arguments. The default table is loaded once, on construction, and also answers
 * whether a key exists. The selected one is replaced on each change of locale and stays empty
 * while the default is in use. LocalizedEntryData holds only a key and arguments and reaches the
 * tables through the running Engine when its text is asked for.
 */
#include "engine/strings/string_tables.hpp"

#include "engine/assets/assets.hpp"
#include "engine/base/log.hpp"
#include "engine/engine.hpp"

namespace velmora {

std::string LocalizedEntryData::Text() const {
    return EntryKey.empty() ? std::string() : StringTables::Current().Get(EntryKey, Args);
}

void LocalizedEntryData::Read(const DataNode& node) {
    EntryKey = (node.IsObject() ? node["EntryKey"] : node).As<StringRef>();
    Args = node.Get("Args", TextArguments{});
}

// _defaults is filled by LoadTable, which reads _assets, so _assets must stay declared before it
// in the class.
StringTables::StringTables(Assets& assets) : _assets(assets), _defaults(LoadTable(kDefaultLocale)) {
    assets.SetCatalog(AssetKind::String, [this](std::string_view key) { return Contains(key); });
}

StringTables& StringTables::Current() {
    return Engine::Current().Strings();
}

std::vector<std::string> StringTables::AvailableLocales() const {
    std::vector<std::string> locales;
    for (const std::string& folder : _assets.List("strings"))
        locales.push_back(std::filesystem::path(folder).filename());
    return locales;
}

bool StringTables::SelectLocale(std::string_view locale) {
    if (locale == _locale)
        return true;
    if (std::ranges::count(AvailableLocales(), locale) == 0)
        return false;
    // Loading comes first: if it throws, table and name stay as they were. Both are set before the
    // event, so a listener that calls Get sees the new language.
    _selected = locale == kDefaultLocale ? Table() : LoadTable(locale);
    _locale = locale;
    OnLocaleChanged();
    return true;
}

std::string StringTables::Get(std::string_view key, const TextArguments& arguments) const {
    for (const Table* table : {&_selected, &_defaults})
        if (const auto entry = table->find(key); entry != table->end())
            return Format(entry->second, arguments);
    Log::Error(fmt::format("The string table has no key '{}'", key));
    return std::string(key);
}

StringTables::Table StringTables::LoadTable(std::string_view locale) const {
    Table table;
    for (const std::string& file : _assets.List(fmt::format("strings/{}", locale)))
        if (file.ends_with(".json"))
            for (const auto& [key, text] : _assets.ReadJson(file).Members())
                text.Require(table.emplace(key, text.As<std::string>()).second, "is also defined in another file");
    return table;
}

std::string StringTables::Format(std::string_view text, const TextArguments& arguments) {
    std::string result;
    // Values are not scanned again, so a brace inside one stays as it is. With count = 3, "{count}
    // of {max}" gives "3 of {max}".
    for (std::size_t open = text.find('{'); open != text.npos; open = text.find('{')) {
        const std::size_t close = text.find('}', open);
        const std::string* value =
            close == text.npos ? nullptr : arguments.Find(text.substr(open + 1, close - open - 1));
        result.append(text.substr(0, open)).append(value ? *value : "{");
        text.remove_prefix((value ? close : open) + 1);
    }
    return result.append(text);
}

} // namespace velmora

/*
 * Turns a saved or device language code into one of the offered locales, switches the string
 * tables to it and keeps the result for the save data. Initialize registers the manager for
 * saving, waits for the asset service and then calls SetLocale, which uses MatchLocale to read
 * loosely written codes. The tables hold the active language and _localizationData the code to be
 * stored; SetLocale brings the two into line.
 */
#include "core/localization/localization_manager.hpp"

#include "core/assets/asset_load_service.hpp"
#include "core/platform/platform_service.hpp"
#include "core/save/local_data_service.hpp"
#include "core/utility/vlog.hpp"
#include "engine/base/log.hpp"
#include "engine/engine.hpp"
#include "engine/strings/string_tables.hpp"

#include <locale>

namespace velmora {
namespace {

// Lower case, with "-" between the parts: "en_us" and "en-US" are one code.
std::string Normalized(std::string_view code) {
    std::string text(Trim(code));
    for (char& letter : text)
        letter = letter == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return text;
}

// The result points into the argument, which must outlive it. Without a "-" the whole code comes
// back: "pt-br" gives "pt", and "pt" stays "pt".
std::string_view LanguageOf(std::string_view normalized) {
    return normalized.substr(0, normalized.find('-'));
}

} // namespace

std::optional<std::string> LocalizationManager::MatchLocale(std::string_view code,
                                                            const std::vector<std::string>& available) {
    const std::string wanted = Normalized(code);
    if (wanted.empty())
        return std::nullopt;
    for (const std::string& locale : available)
        if (Normalized(locale) == wanted)
            return locale;
    // A bare language stands for each of its regions and the other way round, but one region never for another.
    const auto sameLanguage = [&wanted](std::string_view locale) {
        // With "en-GB" wanted, "en" matches but "en-US" does not, since both sides carry a region.
        const std::string offered = Normalized(locale);
        return LanguageOf(offered) == LanguageOf(wanted) &&
               (offered.find('-') == offered.npos || wanted.find('-') == wanted.npos);
    };
    // Among loose matches the default locale goes first, so a bare language with several regions
    // on offer does not depend on list order alone.
    if (std::ranges::count(available, StringTables::kDefaultLocale) > 0 && sameLanguage(StringTables::kDefaultLocale))
        return std::string(StringTables::kDefaultLocale);
    const auto found = std::ranges::find_if(available, sameLanguage);
    return found == available.end() ? std::nullopt : std::optional(*found);
}

Task<> LocalizationManager::Initialize() {
    // Registered before LocaleCode is read below, so that a payload restored by then decides the
    // language.
    co_await Service<LocalDataService>().InsertEntity(*this);
    VLog::Log("[Localization] Waiting for the asset service...");
    co_await Service<AssetLoadService>().InitializationTask();
    VLog::Log("[Localization] The asset service is ready. Starting localization...");
    try {
        const std::string& saved = _localizationData.LocaleCode;
        SetLocale(saved.empty() ? Service<PlatformService>().Wrapper().GetPlatformLanguage() : saved);
        VLog::Log("Localization system initialized successfully.");
    } catch (const DataError& error) {
        // A broken translation leaves the game playable in English.
        VLog::LogError(fmt::format("Localization system initialization failed. Status: {}", error.what()));
    }
    // Numbers and dates read the same in every language.
    std::locale::global(std::locale::classic());
    // Set even after a DataError, so it tells that start-up has finished, not that the wanted
    // translation was loaded.
    _isLocalizationInitialized = true;
}

const std::string& LocalizationManager::GetLocale() const {
    return StringTables::Current().Locale();
}

void LocalizationManager::SetLocale(std::string localeCode) {
    StringTables& tables = StringTables::Current();
    const std::optional<std::string> locale = MatchLocale(localeCode, tables.AvailableLocales());
    if (locale && tables.SelectLocale(*locale)) {
        Log::Info("Locale switched to: " + tables.Locale());
    } else {
        tables.SelectLocale(StringTables::kDefaultLocale);
        Log::Warning(fmt::format("Locale not found: {}. Defaulting to en-US.", localeCode));
    }
    // Stores what the tables really selected, not what was asked for: an unknown code is replaced
    // by the fallback here too.
    _localizationData.LocaleCode = tables.Locale();
}

std::string LocalizationManager::SmartFormatString(std::string_view text, const TextArguments& args) {
    return StringTables::Format(text, args);
}

Task<std::string> LocalizationManager::GetLocalizedStringAsync(std::string key) {
    // The tables are in memory once the language is chosen, so the text is there at once.
    co_return Engine::Current().Strings().Get(key);
}

Task<Sprite> LocalizationManager::GetLocalizedSpriteAsync(std::string address) {
    const std::string localized = fmt::format("{}/{}", Engine::Current().Strings().Locale(), address);
    co_return Sprite::Exists(localized) ? Sprite(localized) : Sprite(address);
}

std::string LocalizationManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_localizationData);
}

// Replaces the stored code only. The tables keep their language until SetLocale runs, so GetLocale
// and GetCurrentLocale can differ in between.
void LocalizationManager::RestoreStateFromJson(std::string_view jsonPayload) {
    _localizationData = VelmJsonUtility::DeserializeFromJson<LocalizationData>(jsonPayload);
}

} // namespace velmora

#include "core/localization/localization_manager.hpp"

#include "core/assets/asset_load_service.hpp"
#include "core/save/local_data_service.hpp"
#include "core/utility/vlog.hpp"
#include "engine/base/log.hpp"
#include "engine/strings/string_tables.hpp"

namespace velmora {

Task<> LocalizationManager::Initialize() {
    co_await Service<LocalDataService>().InsertEntity(*this);
    VLog::Log("[Localization] Waiting for the asset service...");
    co_await Service<AssetLoadService>().InitializationTask();
    VLog::Log("[Localization] The asset service is ready. Starting localization...");
    try {
        const std::string& saved = _localizationData.LocaleCode;
        SetLocale(saved.empty() ? "en-US" /* WIRE */ : saved);
        VLog::Log("Localization system initialized successfully.");
    } catch (const DataError& error) {
        // A broken translation leaves the game playable in English.
        VLog::LogError(fmt::format("Localization system initialization failed. Status: {}", error.what()));
    }
    _isLocalizationInitialized = true;
}

const std::string& LocalizationManager::GetLocale() const {
    return StringTables::Current().Locale();
}

void LocalizationManager::SetLocale(std::string localeCode) {
    StringTables& tables = StringTables::Current();
    // Devices and the language list know English as "en".
    if (tables.SelectLocale(localeCode == "en" ? StringTables::kDefaultLocale : localeCode)) {
        Log::Info("Locale switched to: " + tables.Locale());
    } else {
        tables.SelectLocale(StringTables::kDefaultLocale);
        Log::Warning(fmt::format("Locale not found: {}. Defaulting to en-US.", localeCode));
    }
    _localizationData.LocaleCode = tables.Locale();
}

std::string LocalizationManager::SmartFormatString(std::string_view text, const TextArguments& args) {
    return StringTables::Format(text, args);
}

std::string LocalizationManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_localizationData);
}

void LocalizationManager::RestoreStateFromJson(std::string_view jsonPayload) {
    _localizationData = VelmJsonUtility::DeserializeFromJson<LocalizationData>(jsonPayload);
}

} // namespace velmora

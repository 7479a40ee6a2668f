// Chooses the language (the player's, else the device's, else English) and remembers the choice.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/save/data_entity.hpp"
#include "engine/render/sprite.hpp"
#include "engine/strings/localized_entry.hpp"
#include "engine/tasks/task.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct LocalizationData {
    // Empty until a language has been chosen.
    std::string LocaleCode;
    VELMORA_RECORD(LocaleCode)
};

class LocalizationManager : public ManagerSingleton<LocalizationManager>,
                            public IAsyncInitializable,
                            public IDataEntity {
public:
    static constexpr std::string_view StringTableName = "VelmStrings";
    // Pictures that differ by language live under art/<locale>/, and fall back to art/ itself.
    static constexpr std::string_view AssetTableName = "VelmLocalizedAssets";

    using ManagerSingleton::ManagerSingleton;

    Task<> Initialize() override;
    bool IsInitialized() const { return _isLocalizationInitialized; }

    const std::string& GetLocale() const;
    const std::string& GetCurrentLocale() const { return _localizationData.LocaleCode; }
    // An unknown code selects English. The choice reaches the disk with the next save.
    void SetLocale(std::string localeCode);
    // The offered locale that a language code names: "en" finds "en-US", "pt-BR" finds "pt". Case is ignored.
    static std::optional<std::string> MatchLocale(std::string_view code, const std::vector<std::string>& available);
    static std::string SmartFormatString(std::string_view text, const TextArguments& args);
    // The current language's text for a key, with English and then the key itself to fall back on.
    static Task<std::string> GetLocalizedStringAsync(std::string key);
    // The current language's picture for an address, or the one for every language.
    static Task<Sprite> GetLocalizedSpriteAsync(std::string address);

    VelmEntityData GetEntityData() const override { return {"Localization"}; }
    std::string GetDataGroup() const override { return "Settings"; }
    std::string GetPayloadKey() const override { return "LocalizationCoreData"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view jsonPayload) override;

private:
    LocalizationData _localizationData;
    bool _isLocalizationInitialized = false;
};

} // namespace velmora

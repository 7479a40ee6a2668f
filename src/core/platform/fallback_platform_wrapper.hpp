// The wrapper for a platform with no game services at all.
#pragma once

#include "core/platform/platform_wrapper.hpp"

#include <optional>
#include <string>

namespace velmora {

// It has no fields of its own, so its calls do not depend on each other's order. GetPlayerUniqueId
// and GetPlayerName are not overridden, which leaves the player with the base class's local
// identity.
class FallbackPlatformWrapper final : public IPlatformWrapper {
public:
    bool Initialize() override;
    // With no saved language, LocalizationManager passes this code to SetLocale, so a first start
    // here asks for English.
    std::string GetPlatformLanguage() const override { return "en"; }
    bool IsOverlayEnabled() const override { return false; }
    void OpenOverlay(const std::string&) override {}

    // No value at all, which a caller can tell from a statistic that is 0.
    std::optional<int> GetStat(const std::string&) const override { return std::nullopt; }
    // False tells the caller that the value was not kept.
    bool SetStat(const std::string&, int) override { return false; }
    bool StoreStats() override { return false; }
    bool RequestCurrentStats() override { return false; }
    bool UnlockAchievement(const std::string& achievementId) override;

    // Code that does not ask this first still gets its callback from the methods below.
    bool SupportsLeaderboards() const override { return false; }
    void UploadLeaderboardScore(const std::string& leaderboardName, int score, UploadCallback onComplete) override;
    void DownloadLeaderboardEntries(const std::string& leaderboardName, LeaderboardRequestType requestType,
                                    int rangeStart, int rangeEnd, EntriesCallback onComplete) override;
    // No board can be loaded here.
    void TryDownloadLeaderboardEntries(const std::string& leaderboardName, LeaderboardRequestType requestType,
                                       int rangeStart, int rangeEnd, BoardCallback onComplete) override;
    void DownloadLocalPlayerLeaderboardEntry(const std::string& leaderboardName, EntryCallback onComplete) override;
};

} // namespace velmora

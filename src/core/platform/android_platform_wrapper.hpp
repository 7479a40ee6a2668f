// Answers through the phone's game services while the player is signed in, and from the local identity otherwise.
#pragma once

#include "core/platform/game_services.hpp"
#include "core/platform/platform_wrapper.hpp"
#include "engine/tasks/task.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The services are held by reference and must outlive the wrapper and the requests it has started.
// Sign-in can end well after Initialize returns; until then callers get the local identity, or a
// refusal from achievements and leaderboards.
class AndroidGooglePlayPlatformWrapper final : public IPlatformWrapper {
public:
    // Limits the ranks one call may ask for, not the rows loaded to reach them: ranks 201 to 300
    // take all 300 rows, which is twelve pages of 25.
    static constexpr int PlayGamesMaxRange = 100;
    static constexpr int PlayGamesPageSize = 25;

    explicit AndroidGooglePlayPlatformWrapper(IGameServices& services) : _services(services) {}

    // Starts sign-in without waiting for it.
    bool Initialize() override;
    // Drops the statistics, the cached names and the sign-in flag, so identity calls fall back to
    // the local player afterwards.
    void Dispose() override;
    bool IsSignedIn() const;

    std::uint64_t GetPlayerUniqueId() override;
    std::string GetPlayerName() override;
    std::string GetPlatformLanguage() const override;
    bool IsOverlayEnabled() const override { return IsSignedIn(); }
    void OpenOverlay(const std::string& dialog) override;

    // Statistics stay in memory.
    std::optional<int> GetStat(const std::string& name) const override;
    // Fails only for an empty name. A stored 0 remains distinct from a name that was never set,
    // for which GetStat has no value.
    bool SetStat(const std::string& name, int value) override;
    bool StoreStats() override { return true; }
    bool RequestCurrentStats() override { return true; }
    bool UnlockAchievement(const std::string& achievementId) override;

    // Follows the sign-in state, so the answer can change during a session and should not be kept.
    bool SupportsLeaderboards() const override { return IsSignedIn(); }
    void UploadLeaderboardScore(const std::string& leaderboardName, int score, UploadCallback onComplete) override;
    void DownloadLeaderboardEntries(const std::string& leaderboardName, LeaderboardRequestType requestType,
                                    int rangeStart, int rangeEnd, EntriesCallback onComplete) override;
    void TryDownloadLeaderboardEntries(const std::string& leaderboardName, LeaderboardRequestType requestType,
                                       int rangeStart, int rangeEnd, BoardCallback onComplete) override;
    void DownloadLocalPlayerLeaderboardEntry(const std::string& leaderboardName, EntryCallback onComplete) override;

    // FNV-1a over the UTF-16 units of the id; 0 for an empty one.
    static std::uint64_t HashUserId(std::string_view userId);

private:
    // The body is in the .cpp, so only code there can instantiate it.
    template <class Result>
    static Task<> Deliver(Task<Result> work, std::function<void(Result)> onComplete);

    Task<> SignIn();
    void OnAuthenticated(SignInStatus status);
    Task<> ReportAchievement(std::string achievementId);
    Task<bool> Upload(std::string board, int score);
    // `from` is the first rank to keep and `needed` the last, both counted from 1.
    Task<std::optional<std::vector<LeaderboardEntry>>> DownloadRanks(ScoreQuery query, std::int64_t from,
                                                                     std::int64_t needed);
    Task<std::optional<LeaderboardEntry>> DownloadOwnEntry(ScoreQuery query);
    Task<> ResolveNames(std::vector<PlayerScore> scores);
    std::string ResolveCachedName(const std::string& userId) const;

    IGameServices& _services;
    // The outcome of the last sign-in. Use IsSignedIn for decisions, since it also asks the
    // services.
    bool _authenticated = false;
    std::map<std::string, int> _localStats;
    // Keyed by the services' own user id, not by its hash.
    std::map<std::string, std::string> _displayNameCache;
};

} // namespace velmora

// Everything that the game asks of a platform's game services: identity, statistics, achievements and leaderboards.
#pragma once

#include "core/platform/local_player_identity.hpp"
#include "engine/base/event.hpp"
#include "engine/base/owner.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora {

struct LeaderboardEntry {
    std::uint64_t PlayerId = 0;
    // Chosen by a stranger: never draw it as markup.
    std::string PlayerName;
    int GlobalRank = 0;
    // The board's own figure, whole: scores pass 2,147,483,647.
    std::int64_t Score = 0;

    bool operator==(const LeaderboardEntry&) const = default;
};

enum class LeaderboardRequestType { Global = 0, AroundUser = 1, Friends = 2 };

// Statistics and uploads are 32-bit on every platform: a larger figure is held at the limit, never wrapped.
constexpr int ClampToPlatformInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A callback may be empty. It runs exactly once, on the main thread, and before the call returns if the answer is at
// hand.
class IPlatformWrapper : public Owner {
public:
    using UploadCallback = std::function<void(bool)>;
    using EntriesCallback = std::function<void(std::vector<LeaderboardEntry>)>;
    // No list: the board could not be loaded.
    using BoardCallback = std::function<void(std::optional<std::vector<LeaderboardEntry>>)>;
    using EntryCallback = std::function<void(std::optional<LeaderboardEntry>)>;
    // Takes a sprite's address.
    using AvatarCallback = std::function<void(std::optional<std::string>)>;

    virtual bool Initialize() = 0;
    virtual void Dispose() {}
    virtual void Tick() {}

    // Never 0.
    virtual std::uint64_t GetPlayerUniqueId() { return _localIdentity.Id(); }
    virtual std::string GetPlayerName() { return _localIdentity.Name(); }
    virtual std::string GetPlatformLanguage() const = 0;

    virtual bool IsOverlayEnabled() const = 0;
    virtual void OpenOverlay(const std::string& dialog) = 0;
    virtual void OpenWebBrowser(const std::string& url);

    virtual std::optional<int> GetStat(const std::string& name) const = 0;
    virtual bool SetStat(const std::string& name, int value) = 0;
    virtual bool StoreStats() = 0;
    virtual bool RequestCurrentStats() = 0;
    // True when the unlock was handed to the platform.
    virtual bool UnlockAchievement(const std::string& achievementId) = 0;
    // -1 where the platform does not report it.
    virtual int GetSessionPlaytimeSeconds() const { return -1; }
    virtual int GetTotalPlaytimeSeconds() const { return -1; }

    virtual bool SupportsLeaderboards() const = 0;
    virtual bool SupportsWeeklyLeaderboards() const { return false; }
    virtual void UploadLeaderboardScore(const std::string& leaderboardName, int score,
                                        UploadCallback onComplete = {}) = 0;
    // The range is in ranks, both ends included. A board that could not be loaded comes as no entries.
    virtual void DownloadLeaderboardEntries(const std::string& leaderboardName, LeaderboardRequestType requestType,
                                            int rangeStart, int rangeEnd, EntriesCallback onComplete) = 0;
    // The same download, telling a board that could not be loaded from one with nobody on it. A wrapper that cannot
    // tell them apart answers with its entries.
    virtual void TryDownloadLeaderboardEntries(const std::string& leaderboardName, LeaderboardRequestType requestType,
                                               int rangeStart, int rangeEnd, BoardCallback onComplete);
    virtual void DownloadLocalPlayerLeaderboardEntry(const std::string& leaderboardName, EntryCallback onComplete) = 0;
    virtual void GetPlayerAvatar(std::uint64_t entryPlayerId, AvatarCallback onComplete);
    virtual void CancelPendingAvatarRequests() {}

    std::string GetCurrentLeaderboardWeekKey() const { return GetLeaderboardWeekKey(0); }
    std::string GetLeaderboardWeekKey(int weekOffset) const;
    // Seconds since 1970; callers treat a negative value as missing.
    virtual std::int64_t GetTrustedUnixTime() const;

    // Sign-in ends whenever it ends: this is the moment to send what could not be sent before.
    Event<> OnSignedIn;

protected:
    template <class Result>
    static void Report(const std::function<void(Result)>& onComplete, std::type_identity_t<Result> result) {
        if (onComplete)
            onComplete(std::move(result));
    }

private:
    LocalPlayerIdentity _localIdentity;
};

} // namespace velmora

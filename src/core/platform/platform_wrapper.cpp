/*
 * Supplies the answers that a platform wrapper inherits when it does not override them. Callbacks
 * go through Report, which skips an empty one. The week key is built on GetTrustedUnixTime, which
 * is virtual, so a wrapper with its own clock shifts its week keys along with it.
 */
#include "core/platform/platform_wrapper.hpp"

#include "core/platform/leaderboard_week_key.hpp"
#include "engine/host/host.hpp"

namespace velmora {

void IPlatformWrapper::OpenWebBrowser(const std::string& url) {
    Host::Current().OpenUrl(url);
}

void IPlatformWrapper::GetPlayerAvatar(std::uint64_t, AvatarCallback onComplete) {
    Report(onComplete, std::nullopt);
}

void IPlatformWrapper::TryDownloadLeaderboardEntries(const std::string& leaderboardName,
                                                     LeaderboardRequestType requestType, int rangeStart, int rangeEnd,
                                                     BoardCallback onComplete) {
    // The plain download reports a failed board as no entries, so here the caller gets an empty
    // list and not nullopt.
    DownloadLeaderboardEntries(leaderboardName, requestType, rangeStart, rangeEnd,
                               [onComplete = std::move(onComplete)](std::vector<LeaderboardEntry> entries) {
                                   Report(onComplete, std::move(entries));
                               });
}

std::string IPlatformWrapper::GetLeaderboardWeekKey(int weekOffset) const {
    return LeaderboardWeekKey::FromUnixUtc(GetTrustedUnixTime(), weekOffset);
}

std::int64_t IPlatformWrapper::GetTrustedUnixTime() const {
    // Rounds down before 1970 too, where a plain cast would round towards zero: -0.5 s gives -1.
    return std::chrono::floor<std::chrono::seconds>(Time::Calendar()).time_since_epoch().count();
}

} // namespace velmora

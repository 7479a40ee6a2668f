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

std::string IPlatformWrapper::GetLeaderboardWeekKey(int weekOffset) const {
    return LeaderboardWeekKey::FromUnixUtc(GetTrustedUnixTime(), weekOffset);
}

std::int64_t IPlatformWrapper::GetTrustedUnixTime() const {
    return std::chrono::floor<std::chrono::seconds>(Time::Calendar()).time_since_epoch().count();
}

} // namespace velmora

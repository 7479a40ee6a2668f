/*
 * Answers platform calls with log lines and refusals. Each leaderboard method still reports to its
 * callback, so code that waits for an answer can go on. No score or achievement is kept between
 * calls.
 */
#include "core/platform/fallback_platform_wrapper.hpp"

#include "core/utility/vlog.hpp"

namespace velmora {

// Returns true in spite of the warning: a missing platform is not reported as a failed start.
bool FallbackPlatformWrapper::Initialize() {
    VLog::LogWarning("Platform wrapper fallback in use; no platform features will be available.");
    return true;
}

// The log line is the only trace of the unlock, yet the caller is told that it succeeded.
bool FallbackPlatformWrapper::UnlockAchievement(const std::string& achievementId) {
    VLog::Log("Unlocked achievement: " + achievementId);
    return true;
}

void FallbackPlatformWrapper::UploadLeaderboardScore(const std::string& leaderboardName, int score,
                                                     UploadCallback onComplete) {
    VLog::Log(fmt::format("[Leaderboard] Mock upload: {} = {}", leaderboardName, score));
    Report(onComplete, false);
}

void FallbackPlatformWrapper::DownloadLeaderboardEntries(const std::string& leaderboardName, LeaderboardRequestType,
                                                         int, int, EntriesCallback onComplete) {
    VLog::Log("[Leaderboard] Mock download: " + leaderboardName);
    // The empty list looks like a board without scores; the Try variant sends nullopt instead,
    // which says that nothing was loaded.
    Report(onComplete, {});
}

void FallbackPlatformWrapper::TryDownloadLeaderboardEntries(const std::string& leaderboardName, LeaderboardRequestType,
                                                            int, int, BoardCallback onComplete) {
    VLog::Log("[Leaderboard] Mock download: " + leaderboardName);
    Report(onComplete, std::nullopt);
}

void FallbackPlatformWrapper::DownloadLocalPlayerLeaderboardEntry(const std::string&, EntryCallback onComplete) {
    Report(onComplete, std::nullopt);
}

} // namespace velmora

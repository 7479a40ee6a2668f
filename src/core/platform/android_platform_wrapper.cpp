/*
 * Backs the player's identity, achievements and leaderboards with the phone's game services.
 * Initialize starts SignIn in the background, whose outcome sets _authenticated; IsSignedIn
 * combines that flag with the services' own answer, and the identity, achievement and leaderboard
 * calls check it first. Leaderboard requests run inside Deliver, which passes a result to the
 * callback whether they succeed or throw. Ranked rows arrive with user ids alone, so ResolveNames
 * fills _displayNameCache before they become entries. Statistics stay in _localStats and do not
 * reach the services.
 */
#include "core/platform/android_platform_wrapper.hpp"

#include "core/utility/vlog.hpp"
#include "engine/assets/assets.hpp"
#include "engine/host/host.hpp"

#include <bit>

namespace velmora {
namespace {

using Wrapper = AndroidGooglePlayPlatformWrapper;

constexpr const char* kUnknownPlayerName = "Player";
constexpr std::string_view kLanguages[] = {"ar", "zh", "cs", "da", "nl", "en", "fi", "fr", "de",
                                           "el", "he", "hu", "id", "it", "ja", "ko", "no", "pl",
                                           "pt", "ro", "ru", "es", "sv", "th", "tr", "uk", "vi"};

template <class... Args>
void Note(fmt::format_string<Args...> format, Args&&... args) {
    VLog::Log("[GooglePlay] " + fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Warn(fmt::format_string<Args...> format, Args&&... args) {
    VLog::LogWarning("[GooglePlay] " + fmt::format(format, std::forward<Args>(args)...));
}

// Gives HashUserId its UTF-16 units from UTF-8 text. A sequence cut off at the end stops the inner
// loop early, so nothing is read past the text.
std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    for (std::size_t index = 0; index < text.size();) {
        const auto lead = static_cast<unsigned char>(text[index++]);
        // The leading one bits give the sequence length, and the mask keeps the lead byte's
        // payload: 0xC3 has length 2 and leaves 3. An ASCII byte has length 0, keeps all seven
        // bits and skips the loop.
        const int length = std::countl_one(lead);
        char32_t point = lead & (0x7fu >> length);
        for (int left = length - 1; left > 0 && index < text.size(); --left)
            point = point << 6 | (text[index++] & 0x3f);
        // A point above 0xFFFF becomes a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
        // gives 0xD83D and then 0xDE00.
        if (point > 0xffff)
            units += static_cast<char16_t>(0xd800 + ((point - 0x10000) >> 10));
        units += static_cast<char16_t>(point > 0xffff ? 0xdc00 + (point & 0x3ff) : point);
    }
    return units;
}

// The user id is hashed just as in GetPlayerUniqueId, so an entry can be matched with the
// signed-in player.
LeaderboardEntry ToEntry(const PlayerScore& score, std::string name) {
    return {Wrapper::HashUserId(score.UserId), std::move(name), score.Rank, score.Value};
}

const GameServicesSettings& Ids() {
    return LoadData<GameServicesSettings>("game_services");
}

std::string BoardId(const std::string& name) {
    return GameServicesSettings::IdOf(Ids().BoardIds, name);
}

// The minimum is taken in 64 bits, so the narrowed value is at most one page: 60 missing rows ask
// for 25, and 10 ask for 10.
int PageRows(std::int64_t missing) {
    return static_cast<int>(std::min<std::int64_t>(missing, Wrapper::PlayGamesPageSize));
}

} // namespace

bool Wrapper::Initialize() {
    Host::Current().KeepScreenAwake();
    Start(SignIn());
    return true;
}

void Wrapper::Dispose() {
    _localStats.clear();
    _displayNameCache.clear();
    _authenticated = false;
}

// The flag is tested first, so the services are not asked before a sign-in has succeeded. If they
// throw, the player counts as signed out.
bool Wrapper::IsSignedIn() const {
    try {
        return _authenticated && _services.IsAuthenticated();
    } catch (const std::exception& error) {
        Warn("IsAuthenticated check failed: {}", error.what());
        return false;
    }
}

std::uint64_t Wrapper::GetPlayerUniqueId() {
    // HashUserId gives 0 for an empty id, so 0 means "no usable id" here and leads to the base
    // class's answer.
    const std::uint64_t id = IsSignedIn() ? HashUserId(_services.LocalUser().Id) : 0;
    return id != 0 ? id : IPlatformWrapper::GetPlayerUniqueId();
}

std::string Wrapper::GetPlayerName() {
    const std::string name = IsSignedIn() ? _services.LocalUser().UserName : "";
    return name.empty() ? IPlatformWrapper::GetPlayerName() : name;
}

std::string Wrapper::GetPlatformLanguage() const {
    const std::string code = Host::Current().SystemLanguage();
    // Systems name Norwegian by one of its two written forms.
    if (code == "nb" || code == "nn")
        return "no";
    return std::ranges::count(kLanguages, code) > 0 ? code : "en";
}

void Wrapper::OpenOverlay(const std::string& dialog) {
    Note("OpenOverlay not supported for dialog: {}", dialog);
}

std::optional<int> Wrapper::GetStat(const std::string& name) const {
    const auto found = _localStats.find(name);
    return found == _localStats.end() ? std::nullopt : std::optional(found->second);
}

bool Wrapper::SetStat(const std::string& name, int value) {
    if (name.empty())
        return false;
    _localStats[name] = value;
    return true;
}

// True means only that the report was started; how it ended shows up in ReportAchievement's log
// line.
bool Wrapper::UnlockAchievement(const std::string& achievementId) {
    if (!IsSignedIn() || achievementId.empty())
        return false;
    Start(ReportAchievement(GameServicesSettings::IdOf(Ids().AchievementIds, achievementId)));
    return true;
}

// Whoever asked hears back even when the services throw.
template <class Result>
Task<> Wrapper::Deliver(Task<Result> work, std::function<void(Result)> onComplete) {
    // This value is what a throwing request delivers: false for an upload, an empty optional for a
    // download. The callback runs outside the try, so an exception of its own is not logged as a
    // failed request.
    Result result{};
    try {
        result = co_await work;
    } catch (const std::exception& error) {
        Warn("Request failed: {}", error.what());
    }
    Report(onComplete, std::move(result));
}

void Wrapper::UploadLeaderboardScore(const std::string& leaderboardName, int score, UploadCallback onComplete) {
    if (!IsSignedIn() || leaderboardName.empty())
        return Report(onComplete, false);
    Start(Deliver(Upload(BoardId(leaderboardName), score), std::move(onComplete)));
}

void Wrapper::DownloadLeaderboardEntries(const std::string& leaderboardName, LeaderboardRequestType requestType,
                                         int rangeStart, int rangeEnd, EntriesCallback onComplete) {
    // A board that could not be loaded and an empty one both reach this callback as an empty list;
    // callers that must tell them apart need the Try variant.
    TryDownloadLeaderboardEntries(
        leaderboardName, requestType, rangeStart, rangeEnd,
        [onComplete = std::move(onComplete)](std::optional<std::vector<LeaderboardEntry>> entries) {
            Report(onComplete, std::move(entries).value_or(std::vector<LeaderboardEntry>()));
        });
}

void Wrapper::TryDownloadLeaderboardEntries(const std::string& leaderboardName, LeaderboardRequestType requestType,
                                            int rangeStart, int rangeEnd, BoardCallback onComplete) {
    if (!IsSignedIn() || leaderboardName.empty())
        return Report(onComplete, std::nullopt);
    const std::int64_t from = std::max(rangeStart, 1);
    // Widened to 64 bits so that extreme bounds cannot overflow. A reversed range still asks for
    // one rank. Ranks 26 to 60 give a count of 35 and, as loading starts at the top, 60 needed
    // rows.
    const auto count = std::clamp<std::int64_t>(std::int64_t{rangeEnd} - rangeStart + 1, 1, PlayGamesMaxRange);
    const std::int64_t needed = from + count - 1;
    const ScoreQuery query{.BoardId = BoardId(leaderboardName),
                           .Rows = PageRows(needed),
                           .FriendsOnly = requestType == LeaderboardRequestType::Friends};
    Start(Deliver(DownloadRanks(query, from, needed), std::move(onComplete)));
}

void Wrapper::DownloadLocalPlayerLeaderboardEntry(const std::string& leaderboardName, EntryCallback onComplete) {
    if (!IsSignedIn() || leaderboardName.empty())
        return Report(onComplete, std::nullopt);
    Start(Deliver(DownloadOwnEntry({.BoardId = BoardId(leaderboardName), .CenteredOnPlayer = true}),
                  std::move(onComplete)));
}

std::uint64_t Wrapper::HashUserId(std::string_view userId) {
    constexpr std::uint64_t kOffsetBasis = 14695981039346656037u;
    constexpr std::uint64_t kPrime = 1099511628211u;
    if (userId.empty())
        return 0;
    // The unsigned product wraps modulo 2^64, as the hash requires. Each 16-bit unit is folded in
    // as a whole; splitting it into bytes would give the same player another id.
    std::uint64_t hash = kOffsetBasis;
    for (const char16_t unit : ToUtf16(userId))
        hash = (hash ^ unit) * kPrime;
    return hash;
}

Task<> Wrapper::SignIn() {
    try {
        const std::string applicationId = _services.ApplicationId();
        // Leaving here does not touch _authenticated, which starts out false, so IsSignedIn keeps
        // answering no.
        if (applicationId.empty()) {
            Warn("The game-services application id is not configured; using the local identity.");
            co_return;
        }
        Note("Signing in with application id {}.", applicationId);
        OnAuthenticated(co_await _services.Authenticate());
    } catch (const std::exception& error) {
        Warn("Initialization error: {}", error.what());
        // OnAuthenticated may have set the flag already when LocalUser throws while its note is
        // written, so it is cleared again.
        _authenticated = false;
    }
    // Kept outside the try, so an exception from OnSignedIn does not undo a sign-in that
    // succeeded.
    if (_authenticated)
        OnSignedIn();
}

void Wrapper::OnAuthenticated(SignInStatus status) {
    _authenticated = status == SignInStatus::Success;
    if (_authenticated)
        Note("Authentication succeeded ({}).", _services.LocalUser().UserName);
    else
        Warn("Authentication failed ({}). Falling back to local identity.", EnumName(status));
}

Task<> Wrapper::ReportAchievement(std::string achievementId) {
    const bool reported = co_await _services.ReportProgress(achievementId, 100.0);
    if (reported)
        Note("Achievement unlocked: {}", achievementId);
    else
        Warn("Failed to unlock achievement: {}", achievementId);
}

Task<bool> Wrapper::Upload(std::string board, int score) {
    const bool uploaded = co_await _services.ReportScore(score, board);
    if (uploaded)
        Note("Score {} uploaded to leaderboard '{}'.", score, board);
    else
        Warn("Failed to upload score to leaderboard '{}'.", board);
    co_return uploaded;
}

Task<std::optional<std::vector<LeaderboardEntry>>> Wrapper::DownloadRanks(ScoreQuery query, std::int64_t from,
                                                                          std::int64_t needed) {
    // The services page only from the top, so the ranks above `from` are loaded too and then dropped.
    std::vector<PlayerScore> scores;
    ScorePage page = co_await _services.LoadScores(query);
    // pagesLeft bounds the requests even when pages come back short. With 60 needed it starts at
    // 59 / 25 = 2, so at most three pages are loaded, of 25, 25 and 10 rows. A failed page ends
    // the loop, and the rows gathered before it are kept.
    for (std::int64_t pagesLeft = (needed - 1) / PlayGamesPageSize; page.IsValid(); --pagesLeft) {
        scores.insert(scores.end(), page.Scores.begin(), page.Scores.end());
        // A count of 0 means "not given" and must not pass for the end of the board, or loading
        // would stop after the first page.
        const bool isWholeBoard = page.ApproximateCount != 0 && scores.size() >= page.ApproximateCount;
        if (page.Scores.empty() || isWholeBoard || std::ssize(scores) >= needed || pagesLeft == 0 ||
            !page.NextPageToken)
            break;
        page = co_await _services.LoadMoreScores(*page.NextPageToken, PageRows(needed - std::ssize(scores)));
    }
    if (!page.IsValid())
        Warn("Failed to download leaderboard entries for '{}' ({}).", query.BoardId, EnumName(page.Status));

    // With from = 26 the first 25 rows go. The minimum covers a shorter board: if only 10 rows
    // came, all 10 are dropped and nothing past the end is erased.
    scores.erase(scores.begin(), scores.begin() + std::min<std::int64_t>(from - 1, std::ssize(scores)));
    // A failed page that leaves nothing to show is a board that could not be loaded, not an empty one.
    if (!page.IsValid() && scores.empty())
        co_return std::nullopt;
    // Must come before the loop below, because ResolveCachedName only looks in the cache and loads
    // nothing.
    co_await ResolveNames(scores);
    std::vector<LeaderboardEntry> entries;
    for (const PlayerScore& score : scores)
        entries.push_back(ToEntry(score, ResolveCachedName(score.UserId)));
    co_return entries;
}

Task<std::optional<LeaderboardEntry>> Wrapper::DownloadOwnEntry(ScoreQuery query) {
    const ScorePage page = co_await _services.LoadScores(query);
    if (!page.IsValid())
        Warn("Failed to load local player entry for '{}' ({}).", query.BoardId, EnumName(page.Status));
    // Rank 0 is treated as having no place on the board, so no entry is delivered for it.
    if (!page.IsValid() || !page.OwnScore || page.OwnScore->Rank == 0)
        co_return std::nullopt;
    co_return ToEntry(*page.OwnScore, GetPlayerName());
}

// Asks for each uncached id once, however many rows share it, and sends no request when all names
// are known.
Task<> Wrapper::ResolveNames(std::vector<PlayerScore> scores) {
    std::vector<std::string> unknown;
    for (const PlayerScore& score : scores)
        if (!score.UserId.empty() && !_displayNameCache.contains(score.UserId) &&
            std::ranges::count(unknown, score.UserId) == 0)
            unknown.push_back(score.UserId);
    if (unknown.empty())
        co_return;
    const std::vector<UserProfile> profiles = co_await _services.LoadUsers(unknown);
    // A profile with an empty name is cached under the placeholder and not requested again. A user
    // missing from the reply stays uncached, shows the placeholder too, and is asked for next
    // time.
    for (const UserProfile& profile : profiles)
        if (!profile.Id.empty())
            _displayNameCache[profile.Id] = profile.UserName.empty() ? kUnknownPlayerName : profile.UserName;
}

std::string Wrapper::ResolveCachedName(const std::string& userId) const {
    const auto found = _displayNameCache.find(userId);
    return found == _displayNameCache.end() ? kUnknownPlayerName : found->second;
}

} // namespace velmora

/*
 * Runs a community vote: it posts the player's choice to a web form, remembers it in the local
 * save, and later counts the answers from a published CSV sheet. Initialize has to finish first,
 * since SubmitVoteAsync refuses until then. A submission passes its checks, is posted, and is
 * recorded and saved only once the post succeeds; that local record is what stops a second vote in
 * the session. After the deadline, the two async result methods fetch the sheet, reduce it to one
 * vote per player and pick the winner from those counts.
 */
#include "menus/vote/community_vote_manager.hpp"

#include "core/platform/platform_service.hpp"
#include "core/save/local_data_service.hpp"
#include "core/utility/vlog.hpp"
#include "engine/base/scope_exit.hpp"
#include "engine/tasks/wait.hpp"
#include "engine/time.hpp"
#include "engine/web/web_request.hpp"

#include <cctype>
#include <cmath>
#include <unordered_map>

namespace velmora {
namespace {

constexpr std::string_view kPrefix = "[CommunityVoteManager] ";

void Info(std::string_view message) {
    VLog::Log(fmt::format("{}{}", kPrefix, message));
}
void Warn(std::string_view message) {
    VLog::LogWarning(fmt::format("{}{}", kPrefix, message));
}
void Fail(std::string_view message) {
    VLog::LogError(fmt::format("{}{}", kPrefix, message));
}

// The letters arrive as unsigned char because tolower is undefined for negative values, which a
// plain char can hold for bytes outside ASCII. Texts of different lengths are unequal.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b,
                              [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// 1234567 as "1,234,567".
std::string GroupDigits(std::int64_t value) {
    // The sign is taken off first and put back at the end, so -123456 becomes "-123,456" and not
    // "-,123,456".
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Works from the right, so an inserted comma does not shift the places still to come: 1234567
    // turns into "1234,567" and then "1,234,567".
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return value < 0 ? "-" + digits : digits;
}

// At most one decimal, and none when it is zero: 33.3, 50, 0.
std::string Share(std::int64_t count, std::int64_t total) {
    // A total of zero gives 0 instead of a division by zero.
    const float share = total > 0 ? static_cast<float>(count) * 100.f / static_cast<float>(total) : 0.f;
    // Rounded before formatting so that halves go up: 1 of 16 is 6.25 and becomes 6.3, where
    // formatting alone would give 6.2.
    std::string text = fmt::format("{:.1f}", std::round(static_cast<double>(share) * 10.) / 10.);
    if (text.ends_with(".0"))
        text.resize(text.size() - 2);
    return text;
}

// ISO 8601 with seven fractional digits and Z, as 2026-05-01T12:00:00.0000000Z.
std::string RoundTrip(UtcTime time) {
    using namespace std::chrono;
    // Splits the time into a whole day and the rest of that day. Floor rounds towards the past, so
    // the clock part stays positive even for dates before 1970.
    const auto day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss clock(floor<seconds>(time) - day);
    // One tick is 100 nanoseconds, so half a second is 5,000,000 ticks, which fills the seven
    // digits. The zero padding in the format keeps smaller fractions in their right place.
    const auto ticks = duration_cast<nanoseconds>(time - floor<seconds>(time)).count() / 100;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                       clock.minutes().count(), clock.seconds().count(), ticks);
}

} // namespace

// The switch has no default, so a compiler can warn when a new result has no text. The last return
// serves values outside the enum.
std::string_view VoteResultMessage(VoteResult result) {
    switch (result) {
    case VoteResult::Success:
        return "";
    case VoteResult::AlreadyVoted:
        return "You have already voted";
    case VoteResult::SessionNotActive:
        return "Voting period has ended";
    case VoteResult::NetworkError:
        return "Failed to submit vote to server";
    case VoteResult::InvalidOption:
        return "Invalid vote option";
    case VoteResult::Unauthorized:
        return "Manager not initialized";
    }
    return "";
}

// Without a timestamp the deadline is seven days after whatever time is passed in. It moves along
// with the clock, so such a session does not run out.
UtcTime VoteSessionConfigData::GetExpireDate(UtcTime now) const {
    if (expireTimestamp <= 0)
        return now + std::chrono::days(7);
    return UtcTime(std::chrono::seconds(expireTimestamp));
}

void VoteSessionConfigData::SetExpireDate(UtcTime date) {
    // Fractions of a second are dropped. A date at or before the start of 1970 is stored as zero
    // or less, which GetExpireDate reads as not set.
    expireTimestamp = std::chrono::floor<std::chrono::seconds>(date).time_since_epoch().count();
}

// Adds without looking for an earlier entry of the same session; the caller has to ask HasVoted
// first.
void PlayerVoteData::AddVote(std::string sessionId, std::string optionId) {
    voteEntries.push_back({std::move(sessionId), std::move(optionId)});
}

bool PlayerVoteData::HasVoted(std::string_view sessionId) const {
    return std::ranges::any_of(voteEntries,
                               [sessionId](const VoteEntry& entry) { return entry.sessionId == sessionId; });
}

std::optional<std::string> PlayerVoteData::GetVotedOption(std::string_view sessionId) const {
    // If a session has several entries, the oldest one answers.
    for (const VoteEntry& entry : voteEntries)
        if (entry.sessionId == sessionId)
            return entry.optionId;
    return std::nullopt;
}

CommunityVoteManager::CommunityVoteManager(SceneObject& object)
    : ManagerSingleton(object), voteConfig(LoadData<VoteSessionConfigData>("vote")) {}

Task<> CommunityVoteManager::Initialize() {
    // The record exists before the first wait, so the methods that use it have something to work
    // on even when no save is restored.
    _playerVoteData = PlayerVoteData{};
    CachePlayerId();
    co_await Service<LocalDataService>().InsertEntity(*this);
    // Set after the save service has taken this entity, so no vote is accepted while that is still
    // under way.
    _isInitialized = true;
    Info("Initialized successfully.");
}

// An exception is logged and goes no further, so a failing platform service does not stop
// Initialize. With an empty ID, IsReady stays false and votes are refused.
void CommunityVoteManager::CachePlayerId() {
    try {
        auto* service = ServiceLocator::Instance().GetService<PlatformService>();
        _cachedPlayerId = service ? std::to_string(service->Wrapper().GetPlayerUniqueId()) : std::string();
        if (_cachedPlayerId.empty())
            Warn("Failed to retrieve player ID. Voting will be disabled.");
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("{}Error caching player ID: {}", kPrefix, error.what()));
    }
}

// Prefers the platform's time and falls back to the local calendar when there is no service, when
// it answers with a negative number, or when it throws. Callers therefore get a time in all three
// cases.
UtcTime CommunityVoteManager::GetServerUtcNow() const {
    try {
        if (auto* service = ServiceLocator::Instance().GetService<PlatformService>()) {
            const std::int64_t unixTime = service->Wrapper().GetTrustedUnixTime();
            if (unixTime >= 0)
                return UtcTime(std::chrono::seconds(unixTime));
        }
        Warn("Trusted server time unavailable. Falling back to local UTC.");
    } catch (const std::exception& error) {
        Warn(fmt::format("Failed to get trusted server time: {}", error.what()));
    }
    return Time::Calendar();
}

bool CommunityVoteManager::IsReady() const {
    return _isInitialized && !_cachedPlayerId.empty();
}

bool CommunityVoteManager::IsVoteActive() const {
    // The clock is read once and used on both sides, so the comparison cannot mix two readings or
    // two sources. The moment of the deadline itself still counts as active.
    const UtcTime now = GetServerUtcNow();
    return now <= voteConfig.GetExpireDate(now);
}

bool CommunityVoteManager::HasVoted() const {
    // Looks up the current session's ID in the local record, so a new session ID opens voting
    // again while the older entries stay.
    return _playerVoteData && _playerVoteData->HasVoted(voteConfig.sessionId);
}

std::optional<std::string> CommunityVoteManager::GetPlayerVote() const {
    return _playerVoteData ? _playerVoteData->GetVotedOption(voteConfig.sessionId) : std::nullopt;
}

bool CommunityVoteManager::CanVote() const {
    return IsReady() && IsVoteActive() && !HasVoted();
}

// The warning goes to the log and the player's text goes to the listeners. Handing the result back
// lets a check refuse and return in one statement.
VoteResult CommunityVoteManager::Refuse(VoteResult result, std::string_view warning) {
    Warn(warning);
    OnVoteSubmissionFailed(result, VoteResultMessage(result));
    return result;
}

// The option ID is taken by value because the coroutine still needs it after the wait, when a
// caller's string might be gone. The order of the checks decides which reason is reported when
// several apply.
Task<VoteResult> CommunityVoteManager::SubmitVoteAsync(std::string optionId) {
    if (!IsReady())
        co_return Refuse(VoteResult::Unauthorized, "Cannot vote: Manager not ready.");
    if (!IsVoteActive())
        co_return Refuse(VoteResult::SessionNotActive, "Vote is not active.");
    if (HasVoted())
        co_return Refuse(VoteResult::AlreadyVoted, "Player has already voted.");
    // Both would pass every check and both would post: the first one's answer decides.
    if (_isSubmitting)
        co_return Refuse(VoteResult::AlreadyVoted, "A vote is already on its way.");
    // An unknown ID is refused before the post, since ParseVoteCounts would leave such an answer
    // out of the counts.
    const auto option = std::ranges::find(voteConfig.options, optionId, &VoteOptionConfigData::optionId);
    if (option == voteConfig.options.end())
        co_return Refuse(VoteResult::InvalidOption, "Invalid option: " + optionId);
    // A copy: the list is the settings' own and may change while the post is away.
    const VoteOptionConfigData chosen = *option;

    _isSubmitting = true;
    bool accepted = false;
    {
        // Lowers the flag on an exception as well as on a normal return; otherwise one failed post
        // would block voting from then on. The inner block ends before the events are raised, so a
        // listener may submit again straight away.
        const ScopeExit landed([this] { _isSubmitting = false; });
        accepted = co_await SubmitVoteToBackendAsync(optionId);
    }
    // Nothing is recorded after a failure, so the player can try again. If a timed-out post did
    // arrive after all, the retry only adds a second row, and counting keeps the last row of each
    // player.
    if (!accepted) {
        OnVoteSubmissionFailed(VoteResult::NetworkError, VoteResultMessage(VoteResult::NetworkError));
        co_return VoteResult::NetworkError;
    }
    _playerVoteData->AddVote(voteConfig.sessionId, optionId);
    _playerVoteData->lastVoteTime = RoundTrip(GetServerUtcNow());
    // The save is requested before the listeners are told, so they hear of a vote that has already
    // been handed over for saving.
    LocalDataService::ForceSaveAllData();
    OnVoteSubmitted(chosen);
    Info("Vote submitted successfully for " + chosen.optionName);
    co_return VoteResult::Success;
}

// Returns a pointer into the option list, or null when no option has a vote. It stops being valid
// if that list changes, so it should not be kept across a wait.
const VoteOptionConfigData* CommunityVoteManager::FindWinner(const VoteCounts& counts) const {
    const VoteOptionConfigData* best = nullptr;
    std::int32_t bestCount = 0;
    for (const VoteOptionConfigData& option : voteConfig.options) {
        const std::int32_t count = counts.ValueOr(option.optionId, 0);
        // Strictly greater, starting from zero: an option without votes cannot win, and in a tie
        // the one listed first does. With 5 votes each for the first and second options, the first
        // is returned.
        if (count > bestCount) {
            best = &option;
            bestCount = count;
        }
    }
    return best;
}

// An empty result can mean no options, a vote still running, a failed fetch or no votes at all.
// Only the log tells these apart, so a caller must not take it to mean that nobody voted.
Task<std::optional<VoteOptionConfigData>> CommunityVoteManager::GetWinnerAsync() {
    if (voteConfig.options.empty()) {
        Warn("No vote options configured.");
        co_return std::nullopt;
    }
    if (IsVoteActive()) {
        Warn("Cannot get winner - voting is still active.");
        co_return std::nullopt;
    }
    const std::optional<VoteCounts> counts = co_await FetchVoteCountsAsync();
    if (!counts) {
        Warn("Failed to fetch vote counts.");
        co_return std::nullopt;
    }
    if (const VoteOptionConfigData* winner = FindWinner(*counts)) {
        Info(fmt::format("Winner: {} with {} votes.", winner->optionName, counts->ValueOr(winner->optionId, 0)));
        // Returned as a copy, so the caller does not depend on the option list.
        co_return *winner;
    }
    Info("No votes were cast.");
    co_return std::nullopt;
}

// Shows the largest unit with the rest in the next one down, and cuts off what is smaller: 90061
// seconds is 25 whole hours, hence "1 day 1h", and 3660 is "1 hour 1m". Zero is not yet expired
// and gives "Less than 1 minute".
std::string CommunityVoteManager::FormatTimeSpan(std::chrono::seconds span) {
    using namespace std::chrono;
    const auto total = span.count();
    if (total < 0)
        return "Expired";
    const auto days = total / 86400;
    const auto hours = total / 3600;
    const auto minutes = total / 60;
    if (days >= 1)
        return fmt::format("{} day{} {}h", days, days == 1 ? "" : "s", hours % 24);
    if (hours >= 1)
        return fmt::format("{} hour{} {}m", hours, hours == 1 ? "" : "s", minutes % 60);
    if (minutes >= 1)
        return fmt::format("{} minute{}", minutes, minutes == 1 ? "" : "s");
    return "Less than 1 minute";
}

// Answers at once from the settings and the clock. After the deadline it can only say that voting
// ended; the async variant adds the counts.
std::string CommunityVoteManager::GetVoteResultMessage() const {
    if (voteConfig.options.empty())
        return "No active vote.";
    const UtcTime now = GetServerUtcNow();
    const auto left = std::chrono::floor<std::chrono::seconds>(voteConfig.GetExpireDate(now) - now);
    if (left.count() > 0)
        return voteConfig.sessionTitle + "\nVoting ends in " + FormatTimeSpan(left) + ".";
    return voteConfig.sessionTitle + "\nVoting has ended.";
}

Task<std::string> CommunityVoteManager::GetVoteResultMessageAsync() {
    if (voteConfig.options.empty())
        co_return "No active vote.";
    const UtcTime now = GetServerUtcNow();
    const auto left = std::chrono::floor<std::chrono::seconds>(voteConfig.GetExpireDate(now) - now);
    if (left.count() > 0)
        co_return voteConfig.sessionTitle + "\nVoting ends in " + FormatTimeSpan(left) + ".";
    // Reached only once the deadline has passed, so the sheet is not requested while voting is
    // open.
    const std::optional<VoteCounts> counts = co_await FetchVoteCountsAsync();
    if (!counts)
        co_return voteConfig.sessionTitle + "\nVoting has ended. Results are unavailable right now.";

    // Summed in 64 bits because many 32-bit counts together could exceed the range of one. The
    // counts hold just the configured options, so the percentages leave out answers that match
    // none of them.
    std::int64_t total = 0;
    for (const auto& [id, count] : *counts)
        total += count;
    std::string text = voteConfig.sessionTitle + "\n";
    text += "Voting has ended. Total votes: " + GroupDigits(total) + "\n";
    if (const VoteOptionConfigData* winner = FindWinner(*counts))
        text += fmt::format("Winner: {} ({} votes)\n", winner->optionName,
                            GroupDigits(counts->ValueOr(winner->optionId, 0)));
    else
        text += "No votes were cast.\n";
    // Follows the order of the settings, not the number of votes, and lists options with zero
    // votes too.
    for (const VoteOptionConfigData& option : voteConfig.options) {
        const std::int32_t count = counts->ValueOr(option.optionId, 0);
        text += fmt::format("- {}: {} ({}%)\n", option.optionName, GroupDigits(count), Share(count, total));
    }
    // Each section ends with a line break, so the last one is trimmed here to keep the message
    // from ending in an empty line.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    co_return text;
}

// Clears the local record for all sessions, so the player may vote again in the current one. Rows
// already posted remain, but counting uses only the player's latest.
void CommunityVoteManager::ClearVoteHistory() {
    if (!_playerVoteData)
        return;
    _playerVoteData->voteEntries.clear();
    _playerVoteData->lastVoteTime.clear();
    LocalDataService::ForceSaveAllData();
    Info("Vote history cleared.");
}

// Without a record the payload is empty, which RestoreStateFromJson reads as a fresh start.
std::string CommunityVoteManager::CapturePayload() {
    return _playerVoteData ? VelmJsonUtility::SerializeToJson(*_playerVoteData) : std::string();
}

// Always leaves a usable record: a blank or unreadable payload becomes an empty one. HasVoted then
// answers no, even if the player voted before.
void CommunityVoteManager::RestoreStateFromJson(std::string_view jsonPayload) {
    try {
        if (IsBlank(jsonPayload)) {
            _playerVoteData = PlayerVoteData{};
            Info("No previous vote data found. Created new.");
            return;
        }
        _playerVoteData = VelmJsonUtility::DeserializeFromJson(jsonPayload, PlayerVoteData{});
        Info(fmt::format("Loaded player vote data with {} previous votes.", _playerVoteData->voteEntries.size()));
    } catch (const std::exception& error) {
        Fail(fmt::format("Error restoring vote data: {}", error.what()));
        _playerVoteData = PlayerVoteData{};
    }
}

// The request keeps its own time: frames may run faster than the wall, or not at all while the game is paused.
Task<bool> CommunityVoteManager::WaitForRequest(const WebRequest* request) {
    // Looks at the request once a frame and gives control back in between. It holds only a raw
    // pointer, so the caller has to keep the request alive until this task ends, as both callers
    // do with a local unique_ptr.
    while (!request->IsDone())
        co_await NextFrame();
    // True means that an answer came in time, not that it was a good one; callers still have to
    // ask Succeeded.
    co_return !request->TimedOut();
}

// Each kind of failure ends as false, with the details in the log, so SubmitVoteAsync can treat
// them all as a network error.
Task<bool> CommunityVoteManager::SubmitVoteToBackendAsync(std::string optionId) {
    try {
        const std::string& url = voteConfig.formUrl;
        if (url.empty()) {
            Fail("Form URL is not configured!");
            co_return false;
        }
        // The empty check matters because searching for an empty string matches at position 0,
        // which would refuse every address.
        if (!voteConfig.shortLinkHost.empty() && url.find(voteConfig.shortLinkHost) != std::string::npos) {
            Fail("A shortened form link cannot take posted answers. Open the form, choose to fill it in, and use the "
                 "address that ends in /formResponse instead.");
            co_return false;
        }
        // Only a warning: an address of another shape is still tried, and the server's answer
        // decides.
        if (url.find("formResponse") == std::string::npos)
            Warn("Form URL should end with '/formResponse' for programmatic submission. Attempting anyway...");

        const std::unique_ptr<WebRequest> request =
            WebRequest::PostForm(url,
                                 {
                                     {voteConfig.steamIdFieldId, _cachedPlayerId},
                                     {voteConfig.sessionIdFieldId, voteConfig.sessionId},
                                     {voteConfig.voteChoiceFieldId, optionId},
                                 },
                                 {.TimeoutSeconds = RequestTimeoutSeconds});
        if (!co_await WaitForRequest(request.get())) {
            Fail("Request timeout.");
            co_return false;
        }
        if (request->Succeeded()) {
            Info("Vote submitted to " + url);
            co_return true;
        }
        std::string error = "Network error: " + request->Error();
        // This status means that the address does not accept posts, so a hint on where to find the
        // right one is added to the logged error.
        if (error.find("405") != std::string::npos || error.find("Method Not Allowed") != std::string::npos)
            error += "\nThe address is probably a shortened or viewing link of the form. Open the form, view its page "
                     "source, and take the address that ends in /formResponse.";
        Fail(error);
        co_return false;
    } catch (const std::exception& error) {
        Fail(fmt::format("Exception during vote submission: {}", error.what()));
        co_return false;
    }
}

// Empty means that no counts could be obtained. A sheet with a header but no votes gives counts of
// zero, which callers report differently.
Task<std::optional<VoteCounts>> CommunityVoteManager::FetchVoteCountsAsync() {
    try {
        const std::string& url = voteConfig.resultsCsvUrl;
        if (url.empty()) {
            Warn("No results CSV URL configured. Cannot fetch results.");
            co_return std::nullopt;
        }
        const std::unique_ptr<WebRequest> request = WebRequest::Get(url, {.TimeoutSeconds = RequestTimeoutSeconds});
        if (!co_await WaitForRequest(request.get())) {
            Fail("Results request timeout.");
            co_return std::nullopt;
        }
        if (!request->Succeeded()) {
            Fail("Failed to fetch results: " + request->Error());
            co_return std::nullopt;
        }
        const std::string& body = request->Body();
        std::string_view start = body;
        // For a body of nothing but blanks the search returns npos. Capping it at the size leaves
        // an empty view, where removing npos characters would be undefined.
        start.remove_prefix(std::min(start.find_first_not_of(" \t\r\n\f\v"), start.size()));
        // A web page can arrive as a successful answer, so success alone does not prove that this
        // is CSV. The length is checked first because the marker is nine characters long.
        if (start.size() >= 9 && EqualsIgnoringCase(start.substr(0, 9), "<!DOCTYPE")) {
            Fail("ERROR: Received HTML page instead of CSV data!\nPublish the responses sheet to the web as "
                 "comma-separated values and use that address (it ends in output=csv).\nCurrent URL: " +
                 url);
            co_return std::nullopt;
        }
        co_return ParseVoteCounts(body);
    } catch (const std::exception& error) {
        Fail(fmt::format("Exception while fetching results: {}", error.what()));
        co_return std::nullopt;
    }
}

// Reads one character at a time and remembers whether it is inside quotes, where commas and line
// breaks are plain text. The line a,"b, ""c""" gives two cells: a, and then b, "c" with its comma
// and inner quotes kept.
CsvRows CommunityVoteManager::ParseCsv(std::string_view text) {
    CsvRows rows;
    std::vector<std::string> row;
    std::string cell;
    bool inQuotes = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char letter = text[at];
        if (inQuotes) {
            if (letter != '"')
                cell += letter;
            else if (at + 1 < text.size() && text[at + 1] == '"') {
                // Two quotes in a row inside a quoted cell stand for one literal quote. The extra
                // step skips the second, which would otherwise close the cell.
                cell += '"';
                ++at;
            } else
                inQuotes = false;
            continue;
        }
        switch (letter) {
        case '"':
            inQuotes = true;
            break;
        case ',':
            row.push_back(std::exchange(cell, {}));
            break;
        case '\n':
            // The exchange moves the cell out and leaves an empty one for the next. A blank line
            // therefore becomes a row with one empty cell.
            row.push_back(std::exchange(cell, {}));
            rows.push_back(std::exchange(row, {}));
            break;
        // Dropped outside quotes, so a Windows line ending closes the row once, at the line feed.
        case '\r':
            break;
        default:
            cell += letter;
        }
    }
    // Saves a last row that has no line break. Text that ends with one leaves both empty, so no
    // extra row appears, while a final "a," still gives two cells.
    if (!cell.empty() || !row.empty()) {
        row.push_back(std::move(cell));
        rows.push_back(std::move(row));
    }
    return rows;
}

// A sheet may begin with other rows, so the header is looked for in the first five. Both names
// have to be in the same row, compared without case or surrounding blanks, so a title that matches
// just one is passed over.
int CommunityVoteManager::FindHeaderRow(const CsvRows& rows) const {
    const auto matches = [](std::string_view cell, std::string_view name) {
        return EqualsIgnoringCase(Trim(cell), Trim(name));
    };
    const std::size_t count = std::min<std::size_t>(rows.size(), 5);
    for (std::size_t index = 0; index < count; ++index) {
        const auto& row = rows[index];
        const bool hasPlayer = std::ranges::any_of(
            row, [&](const std::string& cell) { return matches(cell, voteConfig.playerIdColumnName); });
        const bool hasChoice = std::ranges::any_of(
            row, [&](const std::string& cell) { return matches(cell, voteConfig.voteChoiceColumnName); });
        if (hasPlayer && hasChoice)
            return static_cast<int>(index);
    }
    Warn("Could not find header row. Looking for columns: '" + voteConfig.playerIdColumnName + "' and '" +
         voteConfig.voteChoiceColumnName + "'");
    return -1;
}

std::optional<VoteCounts> CommunityVoteManager::ParseVoteCounts(std::string_view csv) const {
    if (csv.empty())
        return std::nullopt;
    const CsvRows rows = ParseCsv(csv);
    if (rows.empty())
        return std::nullopt;
    // Joins at most the given number of cells for the log and copes with shorter rows, so a second
    // row of two cells is fine although three are asked for.
    const auto joined = [](const std::vector<std::string>& cells, std::size_t count) {
        std::string out;
        for (std::size_t index = 0; index < std::min(count, cells.size()); ++index)
            out += (index ? " | " : "") + cells[index];
        return out;
    };
    Info(fmt::format("Parsed CSV with {} rows. First row has {} columns.", rows.size(), rows[0].size()));
    Info("First row contents: " + joined(rows[0], rows[0].size()));
    if (rows.size() > 1)
        Info("Second row sample: " + joined(rows[1], 3));

    const int header = FindHeaderRow(rows);
    if (header < 0) {
        Fail("Could not find header row in CSV. Looking for columns: '" + voteConfig.playerIdColumnName + "' and '" +
             voteConfig.voteChoiceColumnName + "'");
        return std::nullopt;
    }
    if (header > 0)
        Info(fmt::format("Found header row at index {0} (skipping {0} metadata rows)", header));

    const auto& headerRow = rows[static_cast<std::size_t>(header)];
    // Uses the same comparison as FindHeaderRow, so both names are sure to be found in that row.
    // If a name occurs twice, the leftmost column is taken.
    const auto column = [&headerRow](std::string_view name) {
        for (std::size_t index = 0; index < headerRow.size(); ++index)
            if (EqualsIgnoringCase(Trim(headerRow[index]), Trim(name)))
                return index;
        return headerRow.size();
    };
    const std::size_t playerColumn = column(voteConfig.playerIdColumnName);
    const std::size_t choiceColumn = column(voteConfig.voteChoiceColumnName);
    Info(fmt::format("Found Player ID column at index {}, Vote Choice column at index {}", playerColumn, choiceColumn));

    // A player's last row is the vote that counts.
    std::unordered_map<std::string, std::pair<std::size_t, std::string>> lastVotes;
    for (std::size_t index = static_cast<std::size_t>(header) + 1; index < rows.size(); ++index) {
        const auto& row = rows[index];
        // Short rows, such as those from blank lines, lack one of the columns; reading them anyway
        // would run past the row's end.
        if (playerColumn >= row.size() || choiceColumn >= row.size())
            continue;
        std::string player(Trim(row[playerColumn]));
        std::string choice(Trim(row[choiceColumn]));
        if (player.empty() || choice.empty())
            continue;
        // The choice is passed as a copy because it is needed again below when the player is
        // already known. For a player on rows 3 and 7, the first insert keeps row 3 and the
        // assignment then replaces it with row 7.
        auto [found, isNew] = lastVotes.try_emplace(std::move(player), index, choice);
        if (!isNew && index > found->second.first)
            found->second = {index, std::move(choice)};
    }

    VoteCounts counts;
    // Naming each option creates its entry at zero, so options without votes are in the result
    // too. The loop below looks entries up without adding any, which leaves out choices that match
    // no configured ID.
    for (const VoteOptionConfigData& option : voteConfig.options)
        counts[option.optionId];
    for (const auto& [player, vote] : lastVotes)
        if (std::int32_t* count = counts.Find(vote.second))
            ++*count;

    // The header is a valid row index here, so the unsigned subtraction cannot wrap: 10 rows with
    // the header at index 2 leave 7.
    const std::size_t rowsAfterHeader = rows.size() - static_cast<std::size_t>(header) - 1;
    const std::size_t players = lastVotes.size();
    if (rowsAfterHeader <= players)
        Info(fmt::format("Processed {} unique player votes.", players));
    else
        Info(fmt::format("Processed {} total entries. Found {} unique players. Removed {} duplicate/updated votes.",
                         rowsAfterHeader, players, rowsAfterHeader - players));
    return counts;
}

} // namespace velmora

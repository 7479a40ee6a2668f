/*
 * Answers sign-in, score, achievement and profile requests from boards kept in memory. Each
 * request first awaits Answer, which plays the slow network, and then checks the sign-in and the
 * failure switch. Boards are kept sorted by PutScore, so Page can read ranks off the order of the
 * rows, and the page tokens hold all that a later request needs, with nothing remembered between
 * pages.
 */
#include "playtest/test_services.hpp"

#include "engine/tasks/wait.hpp"

namespace velmora {
namespace {

// "board|friends|offset": a page token carries all that the next page needs.
std::string Token(const std::string& boardId, bool friendsOnly, std::size_t offset) {
    return fmt::format("{}|{}|{}", boardId, friendsOnly ? 1 : 0, offset);
}

} // namespace

// A player has one row on a board, and a lower score does not replace a higher one: 50 and then 30
// stays 50. An existing row also keeps its name and friend flag. The stable sort puts a new score
// behind equal ones already there.
void TestGameServices::PutScore(const std::string& boardId, Row row) {
    std::vector<Row>& board = _boards[boardId];
    const auto found = std::ranges::find(board, row.UserId, &Row::UserId);
    if (found == board.end())
        board.push_back(std::move(row));
    else
        found->Value = std::max(found->Value, row.Value);
    std::ranges::stable_sort(board, std::greater<>(), &Row::Value);
}

Task<> TestGameServices::Answer() {
    if (_behaviour.Latency > 0.f)
        co_await DelayRealtime(_behaviour.Latency);
}

Task<SignInStatus> TestGameServices::Authenticate() {
    co_await Answer();
    // A refused attempt also ends an earlier sign-in.
    _signedIn = !_behaviour.RefusesSignIn;
    co_return _signedIn ? SignInStatus::Success : SignInStatus::Canceled;
}

Task<bool> TestGameServices::ReportProgress(std::string achievementId, double percent) {
    co_await Answer();
    // Partial progress is turned down and not stored; only 100 percent or more counts as reached.
    if (!_signedIn || _behaviour.Fails || percent < 100.0)
        co_return false;
    if (std::ranges::count(_achievements, achievementId) == 0)
        _achievements.push_back(achievementId);
    co_return true;
}

Task<bool> TestGameServices::ReportScore(std::int64_t score, std::string boardId) {
    co_await Answer();
    if (!_signedIn || _behaviour.Fails)
        co_return false;
    PutScore(boardId, {_me.Id, _me.UserName, score, true});
    co_return true;
}

// Ranks are counted after the filter, so the first friend has rank 1 among friends. OwnScore is
// set even when the player's row lies outside the page.
ScorePage TestGameServices::Page(const std::string& boardId, bool friendsOnly, std::size_t offset, int rows) {
    ScorePage page;
    ++_scoreLoads;
    if (!_signedIn || _behaviour.Fails)
        return page;
    page.Status = ResponseStatus::Success;
    std::vector<PlayerScore> all;
    for (const Row& row : _boards[boardId]) {
        if (friendsOnly && !row.IsFriend)
            continue;
        all.push_back({row.UserId, static_cast<int>(all.size()) + 1, row.Value});
        if (row.UserId == _me.Id)
            page.OwnScore = all.back();
    }
    page.ApproximateCount = all.size();
    // Negative rows count as 0, and the end stops at the last row. No token is given once the end
    // is reached.
    const std::size_t end = std::min(all.size(), offset + static_cast<std::size_t>(std::max(rows, 0)));
    for (std::size_t index = offset; index < end; ++index)
        page.Scores.push_back(all[index]);
    if (end < all.size())
        page.NextPageToken = Token(boardId, friendsOnly, end);
    return page;
}

Task<ScorePage> TestGameServices::LoadScores(ScoreQuery query) {
    co_await Answer();
    if (!query.CenteredOnPlayer)
        co_return Page(query.BoardId, query.FriendsOnly, 0, query.Rows);
    // Asks for no rows, just to learn the player's rank.
    ScorePage page = Page(query.BoardId, query.FriendsOnly, 0, 0);
    std::size_t offset = page.OwnScore ? static_cast<std::size_t>(page.OwnScore->Rank - 1) : 0;
    // Puts the player mid-page without going below 0: rank 10 with 5 rows starts at offset 9 - 2 =
    // 7, rank 2 at 0.
    offset -= std::min<std::size_t>(offset, static_cast<std::size_t>(query.Rows / 2));
    ScorePage around = Page(query.BoardId, query.FriendsOnly, offset, query.Rows);
    // Page counted twice for this one request.
    --_scoreLoads;
    co_return around;
}

Task<ScorePage> TestGameServices::LoadMoreScores(std::string pageToken, int rows) {
    co_await Answer();
    const std::size_t first = pageToken.find('|');
    const std::size_t second = pageToken.rfind('|');
    // Without two separate bars it is no token, and the answer is an empty page.
    if (first == pageToken.npos || first == second)
        co_return ScorePage();
    const std::string board = pageToken.substr(0, first);
    const bool friendsOnly = pageToken.substr(first + 1, second - first - 1) == "1";
    co_return Page(board, friendsOnly, std::stoul(pageToken.substr(second + 1)), rows);
}

Task<std::vector<UserProfile>> TestGameServices::LoadUsers(std::vector<std::string> userIds) {
    co_await Answer();
    ++_profileLoads;
    std::vector<UserProfile> profiles;
    if (!_signedIn || _behaviour.Fails)
        co_return profiles;
    for (const std::string& id : userIds) {
        if (id == _me.Id) {
            profiles.push_back(_me);
            continue;
        }
        for (const auto& [board, rows] : _boards)
            if (const auto found = std::ranges::find(rows, id, &Row::UserId); found != rows.end()) {
                profiles.push_back({id, found->UserName});
                // A player may be on several boards; the first one found is enough. Unknown ids
                // are left out, so the answer can be shorter than the question.
                break;
            }
    }
    co_return profiles;
}

} // namespace velmora

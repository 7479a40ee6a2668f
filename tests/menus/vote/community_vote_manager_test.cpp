/*
 * Drives the community vote manager inside a launched test game, with a loopback web server
 * standing in for the form and the results sheet. The fixture writes a settings file that points
 * at that server, launches the game, and then steps frames until a vote or results task is done. A
 * test sets the server's answer first, runs the call, then compares the returned value with the
 * requests received, the log and the saved JSON. Time comes from two sources: sessions end by the
 * calendar second in _now, while request time-outs run on real time. The last two tests call
 * static text functions and need no game.
 */
#include "core/platform/platform_service.hpp"
#include "engine/tasks/wait.hpp"
#include "engine/time.hpp"
#include "menus/vote/community_vote_manager.hpp"
#include "support/loopback_server.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using std::chrono::seconds;
using testing::HasSubstr;

// This is 2027-01-15T08:00:00Z in Unix seconds, the instant that the restart test expects to find
// in the save as lastVoteTime. Change one and the other must follow.
constexpr std::int64_t kNow = 1'800'000'000;

// Doubled braces are fmt's escape for literal ones, so only the single {} pairs take arguments, in
// order: form address, expire time, results address. The markup in the roulette name is there on
// purpose, so that tests can see the name come through unaltered. The order of the options matters
// too, because it settles ties.
std::string Settings(const LoopbackServer& server, std::int64_t expireTimestamp) {
    return fmt::format(R"({{
        "formUrl": "{}", "steamIdFieldId": "entry.11", "sessionIdFieldId": "entry.22", "voteChoiceFieldId": "entry.33",
        "sessionId": "s1", "sessionTitle": "Next on the floor", "expireTimestamp": {},
        "resultsCsvUrl": "{}", "shortLinkHost": "short.example",
        "options": [
            {{"optionId": "roulette", "optionName": "Roulette <b>wheel</b>", "optionDescription": "Menu.Play"}},
            {{"optionId": "bar", "optionName": "Cocktail bar", "optionDescription": "Menu.Play"}},
            {{"optionId": "vip", "optionName": "VIP room", "optionDescription": "Menu.Play"}}
        ]}})",
                       server.Url("/f/formResponse"), expireTimestamp, server.Url("/sheet?output=csv"));
}

// The whole game on a loopback form service, with a clock that the test moves.
class CommunityVoteTest : public GameTest {
protected:
    CommunityVoteTest() {
        Options.Core.AssetsFolder = _assets.Path();
        // The lambda reads _now at each call, so a test can move the calendar in a running game
        // just by assigning to it, with no new launch.
        Options.Core.Calendar = [this] { return UtcTime(seconds(_now)); };
    }

    // An expireTimestamp of 0 means a session without an end: kNow is far past 0, yet votes are
    // still taken. Settings are written before Launch so that the game comes up with them.
    void Start(std::int64_t expireTimestamp = 0) {
        _assets.Write("data/vote.json", Settings(Server, expireTimestamp));
        Launch();
    }

    // Frames a millisecond apart at least: the game's clock runs far ahead of the wall's, and the loopback server
    // needs a little real time to answer inside the ten seconds of frames that a request has.
    template <class T>
    T Await(Task<T> task) {
        for (int frame = 0; frame < 5000 && !task.IsDone(); ++frame) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Reached when 5000 frames were not enough. Throwing fails the test here, before Result is
        // read from a task that has none.
        if (!task.IsDone())
            throw std::runtime_error("The task did not finish");
        return task.Result();
    }

    static CommunityVoteManager& Votes() { return CommunityVoteManager::Instance(); }

    static std::string PlayerId() { return std::to_string(Service<PlatformService>().Wrapper().GetPlayerUniqueId()); }

    // Counts the frames that ran while it waited, which shows that none of them waited for the network.
    template <class T>
    T AwaitCounting(Task<T> task, std::int64_t& frames) {
        const std::int64_t first = Time::Frame();
        T result = Await(std::move(task));
        frames = Time::Frame() - first;
        return result;
    }

    // The answer is set before the fetch starts, since the server may be asked as soon as frames
    // run. It stays in force afterwards, so later calls in the same test read the same sheet.
    std::optional<VoteCounts> Tally(std::string_view csv) {
        Server.Answer(200, std::string(csv));
        return Await(Votes().FetchVoteCountsAsync());
    }

    LoopbackServer Server;
    std::int64_t _now = kNow;

private:
    AssetsOverlay _assets;
};

TEST_F(CommunityVoteTest, AVotePostsTheExactFormAndIsKeptAcrossARestart) {
    Start();
    LogCapture log;
    int submitted = 0;
    const auto heard = Votes().OnVoteSubmitted.Subscribe([&](const VoteOptionConfigData&) { ++submitted; });
    EXPECT_TRUE(Votes().CanVote());
    EXPECT_EQ(Await(Votes().SubmitVoteAsync("bar")), VoteResult::Success);
    EXPECT_EQ(submitted, 1);

    const auto requests = Server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_EQ(requests[0].Path, "/f/formResponse");
    EXPECT_EQ(requests[0].Body, "entry.11=" + PlayerId() + "&entry.22=s1&entry.33=bar");
    EXPECT_EQ(Votes().GetPlayerVote(), "bar");
    EXPECT_TRUE(log.Contains("[CommunityVoteManager] Vote submitted successfully for Cocktail bar"));

    // Launching again without Start keeps the settings and the save as they are, so the vote can
    // only come back from local/CommunityVote.json. The refused second vote must then leave the
    // request count at 1.
    Launch();
    EXPECT_EQ(Votes().GetPlayerVote(), "bar");
    EXPECT_EQ(Await(Votes().SubmitVoteAsync("vip")), VoteResult::AlreadyVoted);
    EXPECT_EQ(Server.Requests().size(), 1u);
    // The stored time is the test calendar's kNow, written in UTC with seven decimals, and the
    // refused "vip" has neither replaced nor joined the one entry for session s1.
    EXPECT_THAT(
        Data.Read("local/CommunityVote.json"),
        HasSubstr(
            R"("VoteData":{"voteEntries":[{"sessionId":"s1","optionId":"bar"}],"lastVoteTime":"2027-01-15T08:00:00.0000000Z"})"));
}

TEST_F(CommunityVoteTest, TwoSubmissionsAtOnceSendOneVote) {
    Start();
    // Both tasks are started before a frame is stepped, so the second call meets a vote that is
    // still on its way and not yet saved. It has to be refused on that pending vote alone, and a
    // refusal must not disturb the first.
    Task<VoteResult> first = Votes().SubmitVoteAsync("bar");
    Task<VoteResult> second = Votes().SubmitVoteAsync("vip");
    EXPECT_EQ(Await(std::move(second)), VoteResult::AlreadyVoted);
    EXPECT_EQ(Await(std::move(first)), VoteResult::Success);
    EXPECT_EQ(Server.Requests().size(), 1u);
    EXPECT_EQ(Votes().GetPlayerVote(), "bar");
    EXPECT_THAT(Data.Read("local/CommunityVote.json"), testing::Not(HasSubstr("vip")));
}

TEST_F(CommunityVoteTest, RefusalsComeInOrderAndPostNothing) {
    // The session expires exactly at kNow. At that second a submission gets as far as the option
    // check, and one second later the session check refuses even the valid id "bar".
    Start(kNow);
    LogCapture log;
    std::vector<std::pair<VoteResult, std::string>> failures;
    const auto heard = Votes().OnVoteSubmissionFailed.Subscribe(
        [&](VoteResult result, std::string_view message) { failures.emplace_back(result, message); });

    // The expire instant itself still takes votes, but not an option in the wrong case.
    EXPECT_EQ(Await(Votes().SubmitVoteAsync("Bar")), VoteResult::InvalidOption);
    _now = kNow + 1;
    EXPECT_EQ(Await(Votes().SubmitVoteAsync("bar")), VoteResult::SessionNotActive);
    EXPECT_TRUE(Server.Requests().empty());
    EXPECT_EQ(failures, (std::vector<std::pair<VoteResult, std::string>>{
                            {VoteResult::InvalidOption, "Invalid vote option"},
                            {VoteResult::SessionNotActive, "Voting period has ended"}}));
    EXPECT_TRUE(log.Contains("[CommunityVoteManager] Invalid option: Bar"));
}

TEST_F(CommunityVoteTest, EveryBrokenPostEndsInANetworkErrorWhileTheFramesRunOn) {
    struct Case {
        std::string_view name;
        std::function<void(LoopbackServer&)> arrange;
        std::string_view logged;
    };
    const std::vector<Case> cases{
        {"error status", [](LoopbackServer& s) { s.Answer(500, "", "Internal Server Error"); },
         "Network error: HTTP/1.1 500 Internal Server Error"},
        {"wrong address", [](LoopbackServer& s) { s.Answer(405, "", "Method Not Allowed"); }, "/formResponse"},
        {"cut connection", [](LoopbackServer& s) { s.AnswerBy(LoopbackServer::Behaviour::Cut); }, "Network error: "},
        {"time-out", [](LoopbackServer& s) { s.AnswerBy(LoopbackServer::Behaviour::Hang); }, "Request timeout."},
    };
    Start();
    // Shortens the time-out case to about a second of real time, well inside the 5000 frames of at
    // least a millisecond that Await allows.
    Votes().RequestTimeoutSeconds = 1;
    for (const Case& each : cases) {
        each.arrange(Server);
        // The time-out is the wall's: a paused game's stopped clock does not hold the request open.
        const bool timeOut = each.name == "time-out";
        Time::SetScale(timeOut ? 0.f : 1.f);
        LogCapture log;
        std::int64_t frames = 0;
        EXPECT_EQ(AwaitCounting(Votes().SubmitVoteAsync("bar"), frames), VoteResult::NetworkError) << each.name;
        EXPECT_THAT(log.Errors, testing::Contains(HasSubstr(std::string(each.logged)))) << each.name;
        // The loop depends on this as well: if a failed post were kept as a vote, the next case
        // would get AlreadyVoted and never reach the server.
        EXPECT_FALSE(Votes().HasVoted()) << each.name;
        if (timeOut) {
            // A second of real time leaves room for several hundred frames with a millisecond's
            // sleep in each, so 100 is a loose bound that a slow machine can still meet. A wait
            // that blocked the frame loop would count only a few.
            EXPECT_GE(frames, 100) << "the frames ran on while the form did not answer";
        }
    }
    // The last case leaves the scale at 0, so it is put back before the final vote.
    Time::SetScale(1.f);
    // One request for each case also shows that a failed post is not repeated by itself.
    EXPECT_EQ(Server.Requests().size(), cases.size());
    Server.Answer(200, "");
    EXPECT_EQ(Await(Votes().SubmitVoteAsync("bar")), VoteResult::Success) << "a failed vote may be sent again";
}

TEST_F(CommunityVoteTest, AShortenedFormLinkIsNeverPosted) {
    Start();
    // The host equals shortLinkHost in the settings. The address is swapped after launch, so the
    // check has to be made when the vote is sent, and it must stop the vote before a request goes
    // out.
    Votes().voteConfig.formUrl = "https://short.example/abc";
    LogCapture log;
    EXPECT_EQ(Await(Votes().SubmitVoteAsync("bar")), VoteResult::NetworkError);
    EXPECT_TRUE(Server.Requests().empty());
    EXPECT_TRUE(log.Contains("shortened form link"));
}

TEST_F(CommunityVoteTest, TheResultsAreTalliedOneVotePerPlayer) {
    Start(kNow - 60);
    // Two rows of sheet title before the header, whose texts differ in case and spaces; quoted cells with commas.
    const auto counts = Tally("Vote responses\n\n"
                              "Timestamp, player/steam id ,VOTE CHOICE\r\n"
                              "\"1/2/2027, 10:00\",123,roulette\r\n"
                              "t,0123,bar\n"
                              "t,123,bar\n"
                              "t,abc,vip\n"
                              "t,ABC,vip\n"
                              "t,x,Vip\n"
                              "\n"
                              "t,,bar\n"
                              "t,y\n");
    ASSERT_TRUE(counts);
    // Player 123 appears twice and the later row wins, so roulette falls back to 0. Ids are
    // compared as text: 0123 and 123 are two players, and so are abc and ABC, which gives bar 2
    // and vip 2. "Vip" matches no option, and the rows without a player or a choice are skipped.
    // Options with no votes still get an entry.
    EXPECT_EQ(*counts, (VoteCounts{{"roulette", 0}, {"bar", 2}, {"vip", 2}}));
    EXPECT_EQ(Await(Votes().GetWinnerAsync())->optionId, "bar") << "a tie goes to the option listed first";
    EXPECT_EQ(Await(Votes().GetVoteResultMessageAsync()), "Next on the floor\n"
                                                          "Voting has ended. Total votes: 4\n"
                                                          "Winner: Cocktail bar (2 votes)\n"
                                                          "- Roulette <b>wheel</b>: 0 (0%)\n"
                                                          "- Cocktail bar: 2 (50%)\n"
                                                          "- VIP room: 2 (50%)");
}

TEST_F(CommunityVoteTest, SharesAndLargeCountsReadAsAPlayerExpects) {
    Start(kNow - 60);
    std::string csv = "Player/Steam ID,Vote Choice\n1,roulette\n";
    for (int player = 0; player < 2000; ++player)
        csv += fmt::format("p{},bar\n", player);
    Server.Answer(200, csv);
    // Shares are rounded to one decimal and a trailing .0 is dropped. With 2001 votes, 1 vote is
    // 0.04998% and reads 0%, while 2000 votes are 99.95002% and read 100%. The rounded shares
    // therefore need not tell whether an option got votes; the counts do.
    EXPECT_THAT(Await(Votes().GetVoteResultMessageAsync()),
                HasSubstr("Total votes: 2,001\nWinner: Cocktail bar (2,000 votes)\n- Roulette <b>wheel</b>: 1 (0%)\n"
                          "- Cocktail bar: 2,000 (100%)\n- VIP room: 0 (0%)"));
    Server.Answer(200, "Player/Steam ID,Vote Choice\n1,roulette\n2,bar\n3,bar\n");
    EXPECT_THAT(Await(Votes().GetVoteResultMessageAsync()),
                HasSubstr("(2 votes)\n- Roulette <b>wheel</b>: 1 (33.3%)\n- Cocktail bar: 2 (66.7%)"));
}

TEST_F(CommunityVoteTest, UnreadableResultsAreUnavailableNotEmpty) {
    struct Case {
        std::string_view name;
        std::function<void(LoopbackServer&)> arrange;
    };
    std::string rows = "Player/Steam ID,Vote Choice\n";
    // Builds a sheet of just over 1100 KiB with a valid header and valid rows, so that its size is
    // the only reason to refuse it.
    while (rows.size() < 1100 * 1024)
        rows += "1234567890,bar\n";
    // Several of these arrive with status 200, so the status alone cannot decide: a web page, a
    // sheet without the two expected headers and a header below the fifth row all have to be
    // turned down by their content.
    const std::vector<Case> cases{
        {"error status", [](LoopbackServer& s) { s.Answer(404, "", "Not Found"); }},
        {"cut connection", [](LoopbackServer& s) { s.AnswerBy(LoopbackServer::Behaviour::Cut); }},
        {"web page", [](LoopbackServer& s) { s.Answer(200, "\n<!doctype html><html></html>"); }},
        {"no header", [](LoopbackServer& s) { s.Answer(200, "<html>\nPlayer,Choice\n1,bar\n"); }},
        {"header in the sixth row",
         [](LoopbackServer& s) { s.Answer(200, "a\nb\nc\nd\ne\nPlayer/Steam ID,Vote Choice\n1,bar\n"); }},
        {"oversized", [&rows](LoopbackServer& s) { s.Answer(200, rows); }},
        {"time-out", [](LoopbackServer& s) { s.AnswerBy(LoopbackServer::Behaviour::Hang); }},
    };
    Start(kNow - 60);
    Votes().RequestTimeoutSeconds = 1;
    for (const Case& each : cases) {
        each.arrange(Server);
        LogCapture log;
        std::int64_t frames = 0;
        EXPECT_EQ(AwaitCounting(Votes().GetVoteResultMessageAsync(), frames),
                  "Next on the floor\nVoting has ended. Results are unavailable right now.")
            << each.name;
        // This asks again under the same server behaviour. An unreadable sheet must give no
        // winner, rather than the first option winning with zero votes.
        EXPECT_FALSE(Await(Votes().GetWinnerAsync())) << each.name;
        EXPECT_FALSE(log.Errors.empty()) << each.name;
        if (each.name == "time-out") {
            EXPECT_GE(frames, 100) << "the frames ran on while the results did not come";
        }
    }
    Server.Answer(200, "a\nb\nc\nd\nPlayer/Steam ID,Vote Choice\n1,bar\n");
    EXPECT_TRUE(Await(Votes().GetWinnerAsync())) << "a header in the fifth row is found";
}

TEST_F(CommunityVoteTest, WhileTheSessionRunsTheMessageCountsDownAndNothingIsFetched) {
    // The session has 90030 seconds left: one day, one hour and 30 seconds. The message shows the
    // two largest units and drops the rest.
    Start(kNow + 86400 + 3600 + 30);
    EXPECT_EQ(Await(Votes().GetVoteResultMessageAsync()), "Next on the floor\nVoting ends in 1 day 1h.");
    EXPECT_FALSE(Await(Votes().GetWinnerAsync()));
    EXPECT_TRUE(Server.Requests().empty());
    // At the expire instant the message already reads as ended. This call returns at once instead
    // of giving a task, and its text carries no tally.
    _now = kNow + 86400 + 3600 + 30;
    EXPECT_EQ(Votes().GetVoteResultMessage(), "Next on the floor\nVoting has ended.");
}

TEST_F(CommunityVoteTest, ASaveWithoutItsVoteListRestoresAnEmptyOne) {
    Data.Write("local/CommunityVote.json",
               R"({"CommunityVoteManager:0":{"VoteData":{"voteEntries":null,"lastVoteTime":""}}})");
    // Capturing starts before Start because the save is loaded, and the line logged, during the
    // launch. The save itself also has to be written by then.
    const LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("[CommunityVoteManager] Loaded player vote data with 0 previous votes."));
    EXPECT_TRUE(Votes().CanVote());
    EXPECT_EQ(Await(Votes().SubmitVoteAsync("vip")), VoteResult::Success);
}

TEST(CommunityVoteText, TimeLeftReadsInItsLargestUnit) {
    // Units are cut down, not rounded: 150 seconds read as 2 minutes. From an hour up a second
    // unit follows even when it is zero, as in "2 hours 0m". Zero seconds is not yet expired, but
    // -1 is.
    const std::vector<std::pair<std::int64_t, std::string_view>> cases{
        {-1, "Expired"},      {0, "Less than 1 minute"},  {59, "Less than 1 minute"},
        {90, "1 minute"},     {150, "2 minutes"},         {3600 + 120, "1 hour 2m"},
        {7200, "2 hours 0m"}, {86400 + 3600, "1 day 1h"}, {7 * 86400, "7 days 0h"},
    };
    for (const auto& [span, text] : cases)
        EXPECT_EQ(CommunityVoteManager::FormatTimeSpan(seconds(span)), text) << span;
}

TEST(CommunityVoteText, CommaSeparatedValuesReadCellByCell) {
    using Rows = CsvRows;
    // Quotes may open in the middle of a cell, and a doubled quote inside them stands for one.
    // CRLF ends a row outside quotes but is kept inside them. A blank line is a row with one empty
    // cell, while a final line break adds no row and empty text has none.
    const std::vector<std::pair<std::string_view, Rows>> cases{
        {"a,\"b,c\",d", {{"a", "b,c", "d"}}},
        {"\"say \"\"hi\"\"\"", {{"say \"hi\""}}},
        {"ab\"c,d\"e", {{"abc,de"}}},
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"\"x\r\ny\"", {{"x\r\ny"}}},
        {"a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"a,\n", {{"a", ""}}},
        {"", {}},
    };
    for (const auto& [text, rows] : cases)
        EXPECT_EQ(CommunityVoteManager::ParseCsv(text), rows) << text;
}

} // namespace
} // namespace velmora

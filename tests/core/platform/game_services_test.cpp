/*
 * Runs the Android wrapper against services kept in memory and checks what it makes of their
 * scores, names and ids. A test puts scores into the services, asks through the wrapper, and reads
 * the answer as soon as the call returns, because the callbacks run inside the call. The services
 * also count the loads they receive, which shows how many pages and profiles an answer cost.
 * Initialize signs the wrapper in, so it comes before a download that is meant to succeed.
 */
#include "core/platform/android_platform_wrapper.hpp"
#include "playtest/test_services.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

// This name is missing from the BoardIds written below, so it reaches the services unchanged.
constexpr const char* kBoard = "MUCKO_LEADERBOARD";

// The wrapper signed in to services held in memory, which answer at once.
class GameServicesTest : public testing::Test {
protected:
    GameServicesTest() {
        // The settings are written after the engine and the wrapper are built but before
        // Initialize, so the wrapper must not need them in its constructor.
        Assets.Write("data/game_services.json",
                     R"({"BoardIds": {"MUCKO_RENAMED": "board-7"}, "AchievementIds": {"FIRST_JACKPOT": "ach-1"}})");
        Wrapper.Initialize();
    }

    static std::vector<LeaderboardEntry> Download(IPlatformWrapper& wrapper, int from, int to,
                                                  LeaderboardRequestType type = LeaderboardRequestType::Global) {
        // Stays empty if the callback never runs, which tells a missing answer from an answer with
        // no rows.
        std::optional<std::vector<LeaderboardEntry>> answer;
        wrapper.DownloadLeaderboardEntries(kBoard, type, from, to,
                                           [&answer](std::vector<LeaderboardEntry> entries) { answer = entries; });
        EXPECT_TRUE(answer) << "the services answered at once, and so must the wrapper";
        return answer.value_or(std::vector<LeaderboardEntry>());
    }
    std::vector<LeaderboardEntry> Download(int from, int to,
                                           LeaderboardRequestType type = LeaderboardRequestType::Global) {
        return Download(Wrapper, from, to, type);
    }

    // The order of these members matters. The folders exist before the engine that is given their
    // paths, and the services before the wrapper that works on them; destruction runs the other
    // way round.
    TempFolder Data;
    AssetsOverlay Assets;
    Engine Running{{.DataFolder = Data.Path(), .AssetsFolder = Assets.Path()}};
    TestGameServices Services;
    AndroidGooglePlayPlatformWrapper Wrapper{Services};
};

TEST_F(GameServicesTest, RanksArePagedByTwentyFiveFromTheTopAndCutToTheRangeAsked) {
    struct Case {
        int Players, From, To;
        std::size_t Rows;
        int FirstRank, Loads;
    };
    // Ranks count from 1, and a start of 0 reads as 1. Loading begins at the first page whatever
    // the start, so ranks 51 to 100 cost four loads of 25 although two pages would hold them. A
    // page with fewer than 25 rows ends the loading: 30 players take two loads, and an empty board
    // takes one.
    const Case cases[] = {
        {120, 0, 100, 100, 1, 4},                        // the screen's own request
        {120, 51, 100, 50, 51, 4}, {120, 5, 2, 1, 5, 1}, // an end below the start asks for the one row at the start
        {30, 0, 100, 30, 1, 2},                          // the second page, of five, is the whole board
        {0, 0, 100, 0, 0, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(fmt::format("{} players, {} to {}", test.Players, test.From, test.To));
        TestGameServices services;
        AndroidGooglePlayPlatformWrapper wrapper(services);
        wrapper.Initialize();
        // Falling scores give the player at an index the rank index + 1, so rank 51 is "Guest 50"
        // with the id "id-50".
        for (int index = 0; index < test.Players; ++index)
            services.PutScore(kBoard, {fmt::format("id-{}", index), fmt::format("Guest {}", index), 10'000 - index});
        const std::vector<LeaderboardEntry> entries = Download(wrapper, test.From, test.To);
        ASSERT_EQ(entries.size(), test.Rows);
        EXPECT_EQ(services.ScoreLoads(), test.Loads);
        // An empty board has no front row to look at.
        if (entries.empty())
            continue;
        EXPECT_EQ(entries.front().GlobalRank, test.FirstRank);
        EXPECT_EQ(entries.front().PlayerName, fmt::format("Guest {}", test.FirstRank - 1));
        // The services name players by text, while an entry carries a number hashed from that
        // text.
        EXPECT_EQ(entries.front().PlayerId,
                  AndroidGooglePlayPlatformWrapper::HashUserId(fmt::format("id-{}", test.FirstRank - 1)));
        EXPECT_TRUE(std::ranges::is_sorted(entries, {}, &LeaderboardEntry::GlobalRank));
    }
}

TEST_F(GameServicesTest, NamesAreAskedForOnceAndScoresKeepAllTheirBits) {
    // Cut to 32 bits, this score would be 7 and would still rank above the 5 below, so the value
    // itself is checked and not just the order.
    Services.PutScore(kBoard, {"big", "Whale", (std::int64_t{1} << 32) + 7});
    Services.PutScore(kBoard, {"nameless", "", 5});
    std::vector<LeaderboardEntry> entries = Download(1, 100);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Score, (std::int64_t{1} << 32) + 7);
    EXPECT_EQ(entries[1].PlayerName, "Player");
    // One load fetches the profiles of both players.
    EXPECT_EQ(Services.ProfileLoads(), 1);
    // The friends' board has no rows here and must not cost a profile load either, as the count at
    // the end shows.
    entries = Download(1, 100, LeaderboardRequestType::Friends);
    EXPECT_TRUE(entries.empty());
    Download(1, 100);
    EXPECT_EQ(Services.ProfileLoads(), 1) << "both names are cached by now";
}

// The screen tells a board that could not be loaded from one with nobody on it; the plain download still answers both
// with no entries.
TEST_F(GameServicesTest, ABoardThatCouldNotBeLoadedIsToldFromAnEmptyOne) {
    // Rows is the size of the board, or nullopt where it could not be loaded; 0 means it was
    // loaded and nobody was on it.
    struct Case {
        const char* Name;
        TestGameServices::Behaviour Behaviour;
        bool SignIn;
        int Players;
        std::optional<std::size_t> Rows;
    };
    const Case cases[] = {
        {"an empty board", {}, true, 0, 0u},
        {"a board of three", {}, true, 3, 3u},
        {"every request fails", {.Fails = true}, true, 3, std::nullopt},
        {"signed out", {}, false, 3, std::nullopt},
        {"sign-in refused", {.RefusesSignIn = true}, true, 3, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        TestGameServices services(test.Behaviour);
        AndroidGooglePlayPlatformWrapper wrapper(services);
        // Without Initialize the wrapper stays signed out, although the services themselves would
        // answer.
        if (test.SignIn)
            wrapper.Initialize();
        for (int index = 0; index < test.Players; ++index)
            services.PutScore(kBoard, {fmt::format("id-{}", index), "Guest", 100 - index});
        // The outer optional tells whether the callback ran, the inner one whether the board was
        // loaded.
        std::optional<std::optional<std::vector<LeaderboardEntry>>> answer;
        wrapper.TryDownloadLeaderboardEntries(
            kBoard, LeaderboardRequestType::Global, 0, 100,
            [&answer](std::optional<std::vector<LeaderboardEntry>> entries) { answer = std::move(entries); });
        ASSERT_TRUE(answer) << "answered at once";
        EXPECT_EQ(answer->has_value(), test.Rows.has_value());
        // Both sides are tested before they are read, since a mismatch reported above does not end
        // the test.
        if (*answer && test.Rows) {
            EXPECT_EQ((*answer)->size(), *test.Rows);
        }
        // The plain download turns nullopt into an empty list, so a failed load and an empty board
        // both count 0 rows.
        EXPECT_EQ(Download(wrapper, 0, 100).size(), test.Rows.value_or(0));
    }
}

TEST_F(GameServicesTest, TheSettingsNameTheServicesOwnIdsAndOtherNamesPassAsTheyAre) {
    bool uploaded = false;
    // The settings map this name to "board-7", so the score must land there and leave no board
    // under the game's own name.
    Wrapper.UploadLeaderboardScore("MUCKO_RENAMED", 40, [&uploaded](bool done) { uploaded = done; });
    EXPECT_TRUE(uploaded);
    ASSERT_EQ(Services.Board("board-7").size(), 1u);
    EXPECT_EQ(Services.Board("board-7")[0].Value, 40);
    EXPECT_TRUE(Services.Board("MUCKO_RENAMED").empty());
    // An upload with no callback must still store its score.
    Wrapper.UploadLeaderboardScore(kBoard, 12, {});
    EXPECT_EQ(Services.Board(kBoard).size(), 1u);

    std::optional<LeaderboardEntry> own;
    Wrapper.DownloadLocalPlayerLeaderboardEntry("MUCKO_RENAMED",
                                                [&own](std::optional<LeaderboardEntry> entry) { own = entry; });
    ASSERT_TRUE(own);
    EXPECT_EQ(own->GlobalRank, 1);
    EXPECT_EQ(own->PlayerName, "You");
    // The row's id equals the wrapper's own, which is how a caller can recognise the player in a
    // list.
    EXPECT_EQ(own->PlayerId, Wrapper.GetPlayerUniqueId());

    EXPECT_TRUE(Wrapper.UnlockAchievement("FIRST_JACKPOT"));
    // This achievement has no entry in the settings, so it is reported under its own name.
    EXPECT_TRUE(Wrapper.UnlockAchievement("HUNDRED_JACKPOTS"));
    EXPECT_THAT(Services.ReportedAchievements(), testing::ElementsAre("ach-1", "HUNDRED_JACKPOTS"));
}

} // namespace
} // namespace velmora

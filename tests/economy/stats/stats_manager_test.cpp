/*
 * Plays a launched test game and compares the StatsManager's totals, announcements, platform
 * figures, score uploads and saved text with exact expected values. The StatsTest constructor ties
 * the game's calendar to the Now field, so a test changes the date by assigning Now and changes
 * play time by calling AdvanceTime, directly or through Play. The two clocks are separate: playing
 * seconds leaves Now where it was. Tests about uploads pass in a RecordingWrapper and read it
 * afterwards, while the test about platform stats reads them back through the game's own wrapper.
 */
#include "core/platform/platform_service.hpp"
#include "core/states/game_states.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/names.hpp"
#include "playtest/test_services.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {
using namespace std::chrono;

// Remembers what the game hands to the platform.
class RecordingWrapper final : public IPlatformWrapper {
public:
    // One score as the wrapper received it. Uploads keeps them in call order, so a test can check
    // the sequence of the boards as well as the scores.
    struct Upload {
        std::string Board;
        int Score = 0;
        // ElementsAre compares recorded uploads with expected ones through this operator.
        bool operator==(const Upload&) const = default;
    };

    bool Initialize() override { return true; }
    std::string GetPlatformLanguage() const override { return "en"; }
    bool IsOverlayEnabled() const override { return false; }
    void OpenOverlay(const std::string&) override {}
    std::optional<int> GetStat(const std::string&) const override { return std::nullopt; }
    bool SetStat(const std::string&, int) override { return true; }
    // Counts the calls, which tells a test how often the upload interval has run out.
    bool StoreStats() override {
        ++Stores;
        return true;
    }
    bool RequestCurrentStats() override { return true; }
    bool UnlockAchievement(const std::string&) override { return false; }
    bool SupportsLeaderboards() const override { return true; }
    // Notes the score and then answers with success before it returns, so a test can check the
    // answer on the next line without waiting.
    void UploadLeaderboardScore(const std::string& board, int score, UploadCallback onComplete) override {
        Uploads.push_back({board, score});
        Report(onComplete, true);
    }
    void DownloadLeaderboardEntries(const std::string&, LeaderboardRequestType, int, int, EntriesCallback) override {}
    void DownloadLocalPlayerLeaderboardEntry(const std::string&, EntryCallback) override {}
    // Hands back whatever the test put in UnixTime. Left at 0 it means a date in 1970, so the
    // tests that upload first set it to agree with the game's calendar.
    std::int64_t GetTrustedUnixTime() const override { return UnixTime; }

    int Stores = 0;
    std::vector<Upload> Uploads;
    std::int64_t UnixTime = 0;
};

// Stands for a state other than GameMainState. Entering it lets a test play seconds that must not
// count towards the next upload.
class StillState : public IVelmState {
public:
    void Enter() override {}
};

// A game whose calendar the test moves.
class StatsTest : public GameTest {
protected:
    // Thursday of ISO week 2026_W05.
    static constexpr sys_seconds kThursday = sys_days(2026y / January / 29) + hours(12);

    // The calendar goes into Options before the launch, so the game has it from the start. The
    // lambda captures this and not a copy of the time, so a later assignment to Now shows at the
    // next reading.
    StatsTest() {
        Options.Core.Calendar = [this] { return Now; };
        LaunchEmpty();
    }

    StatsManager& Stats() { return StatsManager::Instance(); }
    IPlatformWrapper& Platform() { return Service<PlatformService>().Wrapper(); }
    std::optional<int> PlatformStat(std::string_view name) { return Platform().GetStat(std::string(name)); }
    // Advances in steps of one second, so a test can stop just short of a limit and then cross it,
    // as with 179 and 1. A count of 0 plays nothing.
    void Play(int seconds, IPlatformWrapper& wrapper) {
        for (int second = 0; second < seconds; ++second)
            Stats().AdvanceTime(1., wrapper);
    }

    sys_seconds Now = kThursday;
};

TEST_F(StatsTest, TotalsSaturateInsteadOfWrappingRound) {
    StatsManager& stats = Stats();
    stats.IncrementTotalCoinEarnedForType(CoinType::Gold, kMaxMoney);
    // The first credit has already filled the total, so a plain addition would overflow here.
    stats.IncrementTotalCoinEarnedForType(CoinType::Gold, kMaxMoney);
    EXPECT_EQ(stats.GetTotalEarned(CoinType::Gold), kMaxMoney);

    // The absolute value of the smallest amount does not fit either.
    stats.IncrementTotalCoinSpentForType(CoinType::Gold, kMinMoney);
    // The total spent is kept as a positive amount, so a spending of -500 would add 500 to a total
    // that is already full.
    stats.IncrementTotalCoinSpentForType(CoinType::Gold, -500);
    EXPECT_EQ(stats.GetTotalSpent(CoinType::Gold), kMaxMoney);

    // One below the limit plus 2 ends one past it, which catches a check that only asks whether
    // the total is already full.
    stats.IncrementTotalMuckoMachineChipEarn(kMaxMoney - 1);
    stats.IncrementTotalMuckoMachineChipEarn(2);
    stats.AddMuckoBetAmount(kMaxMoney);
    stats.AddMuckoBetAmount(kMaxMoney);
    EXPECT_EQ(stats.StatsData().TotalMuckoMachineChipEarn.Value(), kMaxMoney);
    EXPECT_EQ(stats.StatsData().TotalMuckoMachineBetAmount.Value(), kMaxMoney);

    constexpr int kMaxCount = std::numeric_limits<int>::max();
    stats.IncrementTotalRebootCount(kMaxCount);
    stats.IncrementTotalRebootCount(1);
    // A count held per key has to stop at the limit just like a plain one. Twice the largest int
    // would wrap to -2 in 32 bits.
    stats.IncrementTotalSpinsForMachineType(SlotMachineType::Dice, kMaxCount);
    stats.IncrementTotalSpinsForMachineType(SlotMachineType::Dice, kMaxCount);
    stats.IncrementTotal15XJackpotForSymbol("Poop", kMaxCount);
    stats.IncrementTotal15XJackpotForSymbol("Poop", 1);
    EXPECT_EQ(stats.StatsData().TotalRebootCount.Value(), kMaxCount);
    EXPECT_EQ(stats.StatsData().TotalSpinsPerMachineType.Value().ValueOr(SlotMachineType::Dice), kMaxCount);
    EXPECT_EQ(stats.StatsData().Total15XJackpotPerSymbol.Value().ValueOr("Poop"), kMaxCount);
}

// Runs each change by itself and wants exactly one announcement. None would leave a listener with
// an old figure, and two would report the same change twice.
TEST_F(StatsTest, EveryChangeOfAnObservedStatisticIsAnnounced) {
    StatsManager& stats = Stats();
    int announced = 0;
    const Subscription listening = stats.StatsUpdated.Subscribe([&announced] { ++announced; });
    // A new observed statistic needs an entry of its own here. The last entry plays one full
    // second, and the play time expected at the end of the test builds on it.
    const std::vector<std::function<void()>> changes = {
        [&] { stats.IncrementTotalCoinEarnedForType(CoinType::RAM, 1); },
        [&] { stats.IncrementTotalCoinSpentForType(CoinType::RAM, -1); },
        [&] { stats.IncrementTotalSpinsForMachineType(SlotMachineType::Cherry, 1); },
        [&] { stats.IncrementTotalJackpotForMachine(SlotMachineType::Cherry, 1); },
        [&] { stats.IncrementTotalMegaJackpotForMachineType(SlotMachineType::Bell, 1); },
        [&] { stats.IncrementTotalGamblerSpinsForMachineType(SlotMachineType::Bell, 1); },
        [&] { stats.IncrementTotal15XJackpotForSymbol("Seven", 1); },
        [&] { stats.IncrementTotalGamblerHireCounts(1); },
        [&] { stats.IncrementTotalGamblerPoopCount(1); },
        [&] { stats.IncrementTotalRebootCount(1); },
        [&] { stats.IncrementTotalRemodelCount(1); },
        [&] { stats.IncrementTotalGamblerPokeCount(1); },
        [&] { stats.IncrementCosmeticUnlockCount(1); },
        [&] { stats.IncrementMuckoMachineTotalSpinCount(1); },
        [&] { stats.IncrementMuckoWinCount(1); },
        [&] { stats.IncrementTotalMuckoMachineChipEarn(1); },
        [&] { stats.AddMuckoBetAmount(1); },
        [&] { stats.AdvanceTime(1., Platform()); },
    };
    for (std::size_t index = 0; index < changes.size(); ++index) {
        // Set back in each round, so that one change announcing twice cannot make up for another
        // that stays silent.
        announced = 0;
        changes[index]();
        EXPECT_EQ(announced, 1) << "change " << index;
    }
    // Less than a second of play credits nothing yet.
    announced = 0;
    stats.AdvanceTime(0.6, Platform());
    EXPECT_EQ(announced, 0);
    // The fraction is carried over: 0.6 and 0.6 make 1.2, so one whole second is credited now and
    // the total goes from 1 to 2, with 0.2 left.
    stats.AdvanceTime(0.6, Platform());
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(stats.StatsData().TotalTimePlayedSeconds.Value(), 2.f);
}

// The game's own platform wrapper, over the stand-in game services.
TEST_F(StatsTest, EachEarningFeedsThePlatformItsOwnAmountCappedNotTheTotal) {
    // Added before the first earning, so that the stats written and read through the game's own
    // wrapper have services behind them.
    Engine::Current().AddSystem<IGameServices>(std::make_unique<TestGameServices>());
    StatsManager& stats = Stats();
    const struct {
        CoinType Type;
        std::string_view Stat;
        std::string_view Other;
    } feeds[] = {
        {CoinType::Poop, StatsManager::EarnedMuckoCountStatName, StatsManager::EarnedChipCountStatName},
        {CoinType::Gold, StatsManager::EarnedChipCountStatName, StatsManager::EarnedMuckoCountStatName},
    };
    for (const auto& feed : feeds) {
        // Taken before the earnings as the value that must not move. In the second round it is the
        // 5 that the first round left behind.
        const std::optional<int> other = PlatformStat(feed.Other);
        // The order matters. 3'000'000'000 does not fit an int and must arrive as 2'147'483'647,
        // and the 5 after it must bring the stat down again, which a running total would not do.
        for (const Money earning : {Money{12}, Money{30}, Money{3'000'000'000}, Money{5}}) {
            stats.IncrementTotalCoinEarnedForType(feed.Type, earning);
            EXPECT_EQ(PlatformStat(feed.Stat), std::min<Money>(earning, 2'147'483'647))
                << EnumName(feed.Type) << " after " << earning;
            EXPECT_EQ(PlatformStat(feed.Other), other) << EnumName(feed.Type);
        }
        // The totals keep the whole of every earning.
        EXPECT_EQ(stats.GetTotalEarned(feed.Type), 3'000'000'047);
    }
    // Only the Poop round counts towards the week. With the Gold added, this would be twice as
    // much.
    EXPECT_EQ(stats.StatsData().WeeklyMuckoEarned.Value(), 3'000'000'047);

    stats.IncrementTotalCoinEarnedForType(CoinType::RAM, 9);
    stats.IncrementTotalCoinEarnedForType(CoinType::Cosmetic, 9);
    // Both stats still show the last 5 from the loop, because earnings of RAM and Cosmetic feed
    // neither of them.
    EXPECT_EQ(PlatformStat(StatsManager::EarnedChipCountStatName), 5);
    EXPECT_EQ(PlatformStat(StatsManager::EarnedMuckoCountStatName), 5);
}

TEST_F(StatsTest, TheWeeklyFigureStartsAgainInANewWeekAndNeverPassesThePoopEverEarned) {
    StatsManager& stats = Stats();
    // The first earning files the 40 under the week of Now and gives the empty record its week
    // key.
    stats.IncrementTotalCoinEarnedForType(CoinType::Poop, 40);
    EXPECT_EQ(stats.StatsData().WeeklyMuckoWeekKey.Value(), "2026_W05");
    EXPECT_EQ(stats.GetWeeklyMuckoLeaderboardName(), "MUCKO_WEEKLY_2026_W05");

    // Sunday night is the same week; Monday is the next.
    Now = sys_days(2026y / February / 1) + hours(23) + minutes(59);
    stats.IncrementTotalCoinEarnedForType(CoinType::Poop, 2);
    EXPECT_EQ(stats.GetWeeklyMuckoEarned(), 42);
    // One minute is left from 23:59 on Sunday to midnight, when the Monday begins.
    EXPECT_EQ(stats.GetSecondsUntilWeeklyReset(), 60);
    Now = sys_days(2026y / February / 2);
    // The first earning of the new week drops the 42 and starts from 7, while the total of all
    // time goes on to 49.
    stats.IncrementTotalCoinEarnedForType(CoinType::Poop, 7);
    EXPECT_EQ(stats.StatsData().WeeklyMuckoWeekKey.Value(), "2026_W06");
    EXPECT_EQ(stats.GetWeeklyMuckoEarned(), 7);
    EXPECT_EQ(stats.GetTotalEarned(CoinType::Poop), 49);
    // A spending or a 0 does not touch the week.
    Now = sys_days(2026y / February / 9);
    // February 9 lies in W07, so a key that still reads W06 shows that earning nothing did not
    // open the new week.
    stats.IncrementTotalCoinEarnedForType(CoinType::Poop, 0);
    EXPECT_EQ(stats.StatsData().WeeklyMuckoWeekKey.Value(), "2026_W06");

    // The record claims 500 for the week against 30 Poop ever earned. Its week is the one Now lies
    // in, so the 30 read back comes from the cap and not from a new week beginning.
    stats.RestoreStateFromJson(
        R"({"TotalCoinsEarnedPerType":[{"key":1,"value":30}],"WeeklyMuckoEarned":500,"WeeklyMuckoWeekKey":"2026_W07"})");
    EXPECT_EQ(stats.GetWeeklyMuckoEarned(), 30);
    RecordingWrapper wrapper;
    // A Tuesday in W07, so the wrapper's clock, the game's calendar and the saved key all name the
    // same week.
    wrapper.UnixTime = sys_seconds(sys_days(2026y / February / 10)).time_since_epoch().count();
    bool answered = false;
    stats.UploadWeeklyMuckoScore(wrapper, [&answered](bool success) { answered = success; });
    EXPECT_TRUE(answered);
    EXPECT_THAT(wrapper.Uploads, testing::ElementsAre(RecordingWrapper::Upload{"MUCKO_WEEKLY_2026_W07", 30}));
}

TEST_F(StatsTest, ScoresGoUpEvery180SecondsOfGameTimeOnly) {
    GameDifficultyManager::Instance().SetGameModePreferenceSetForFirstTime(true);
    StateManager& states = StateManager::Instance();
    states.ChangeState<GameMainState>();
    StatsManager& stats = Stats();
    // More than an int can hold, so both uploads below must show the largest int.
    stats.IncrementTotalCoinEarnedForType(CoinType::Poop, 3'000'000'000);
    RecordingWrapper wrapper;
    wrapper.UnixTime = sys_seconds(kThursday).time_since_epoch().count();

    // Stops one second short of the interval.
    Play(179, wrapper);
    states.ChangeState<StillState>();
    // These ten seconds would take the count to 189 if they were added to it, yet nothing may be
    // stored or uploaded.
    Play(10, wrapper);
    EXPECT_EQ(wrapper.Stores, 0);
    EXPECT_TRUE(wrapper.Uploads.empty());
    states.ChangeState<GameMainState>();
    // The count goes on from 179 and is not lost through the change of state, so a single second
    // completes it.
    Play(1, wrapper);
    EXPECT_EQ(wrapper.Stores, 1);
    EXPECT_THAT(wrapper.Uploads,
                testing::ElementsAre(RecordingWrapper::Upload{"MUCKO_LEADERBOARD", 2'147'483'647},
                                     RecordingWrapper::Upload{"MUCKO_WEEKLY_2026_W05", 2'147'483'647}));

    // After an upload the count starts again from 0: 179 seconds do nothing and the one after them
    // stores again.
    Play(179, wrapper);
    EXPECT_EQ(wrapper.Stores, 1);
    Play(1, wrapper);
    EXPECT_EQ(wrapper.Stores, 2);
    // 179 + 10 + 1 + 179 + 1. Unlike the upload count, the session clock also runs in StillState.
    EXPECT_EQ(stats.SessionTimeSeconds(), 370);
}

TEST_F(StatsTest, TheSavedStatisticsKeepTheirNamesAndComeBack) {
    Launch();
    StatsManager& stats = Stats();
    stats.IncrementTotalCoinEarnedForType(CoinType::Poop, 5);
    stats.IncrementTotalSpinsForMachineType(SlotMachineType::Dragon, 3);
    stats.IncrementTotal15XJackpotForSymbol("Cherry", 2);
    stats.IncrementTotalRebootCount(4);
    const std::string saved = stats.CapturePayload();
    // Taken from the live record, because the test does not fix how much time the launch itself
    // plays. The same number serves for both fields, as they only part after a reset.
    const std::string played = fmt::format(R"("TotalTimePlayedSeconds":{0},"PermaTotalTimePlayedSeconds":{0},)",
                                           stats.StatsData().TotalTimePlayedSeconds.Value());
    // Compared as whole text, so a renamed, moved or added field fails here before it can change
    // the form of the saves. Enum keys are numbers in key and value pairs (Poop is 1, Dragon is
    // 7), symbols are names in an object, and empty or zero fields are written too.
    EXPECT_EQ(saved, R"({"TotalCoinsEarnedPerType":[{"key":1,"value":5}],"TotalCoinsSpentPerType":[],)"
                     R"("TotalSpinsPerMachineType":[{"key":7,"value":3}],"TotalJackpotPerMachine":[],)"
                     R"("TotalMegaJackpotPerMachine":[],"TotalGamblerSpinsPerMachine":[],)"
                     R"("Total15XJackpotPerSymbol":{"Cherry":2},"TotalGamblerHireCounts":0,"TotalGamblerPoopCount":0,)"
                     R"("TotalRebootCount":4,"TotalRemodelCount":0,"TotalGamblerPokeCount":0,)"
                     R"("TotalMuckoMachineChipEarn":0,"TotalMuckoMachineBetAmount":0,)" +
                         played +
                         R"("TotalMuckoMachineSpinCount":0,"TotalMuckoMachineWinCount":0,)"
                         R"("CosmeticUnlockCount":0,"WeeklyMuckoEarned":5,"WeeklyMuckoWeekKey":"2026_W05"})");

    // The test asks for no save itself, so the record must have reached the file by the time this
    // second launch returns.
    Launch();
    EXPECT_NE(Data.Read("local/StatsManager.json").find("\"StatsManager:0\":{\"StatsCore\":"), std::string::npos);
    // Fetched again after the launch, in place of the reference taken in the first game.
    StatsManager& restored = Stats();
    EXPECT_EQ(restored.GetTotalEarned(CoinType::Poop), 5);
    EXPECT_EQ(restored.StatsData().TotalSpinsPerMachineType.Value().ValueOr(SlotMachineType::Dragon), 3);
    EXPECT_EQ(restored.StatsData().Total15XJackpotPerSymbol.Value().ValueOr("Cherry"), 2);
    EXPECT_EQ(restored.StatsData().WeeklyMuckoWeekKey.Value(), "2026_W05");
    // The 4 saved reboots belong to the total; the session count starts from 0 in the new game.
    EXPECT_EQ(restored.GetSessionRebootCount(), 0);
    restored.IncrementTotalRebootCount(1);
    EXPECT_EQ(restored.GetSessionRebootCount(), 1);

    // A listener hears the new record; an unreadable one is the empty record.
    int announced = 0;
    const Subscription listening = restored.StatsUpdated.Subscribe([&announced] { ++announced; });
    LogCapture log;
    // One field of the wrong type discards the whole record, so the 5 Poop restored before must be
    // gone as well.
    restored.RestoreStateFromJson(R"({"TotalRebootCount":"many"})");
    // The number of announcements a restore makes is left open, as long as there is at least one.
    EXPECT_GT(announced, 0);
    EXPECT_EQ(restored.StatsData().TotalRebootCount.Value(), 0);
    EXPECT_EQ(restored.GetTotalEarned(CoinType::Poop), 0);
    // Observers follow the new record, not the old one.
    announced = 0;
    // No announcement would mean that the observers stayed with the replaced record, and two that
    // they were attached twice.
    restored.IncrementTotalRemodelCount(1);
    EXPECT_EQ(announced, 1);
}

TEST_F(StatsTest, AFullResetClearsAllButThePermanentPlayTime) {
    StatsManager& stats = Stats();
    stats.IncrementTotalCoinEarnedForType(CoinType::Gold, 600);
    stats.IncrementTotalCoinEarnedForType(CoinType::Poop, 8);
    stats.IncrementTotalRebootCount(2);
    // 36007 steps of 0.1 make about 3600.7 seconds. The extra 0.7 keeps the rounding errors of the
    // many small steps away from the whole second, and it stays behind as a fraction for the last
    // check.
    for (int step = 0; step < 36007; ++step)
        stats.AdvanceTime(0.1, Platform());
    EXPECT_EQ(stats.GetTotalPlayTime(), 3600);
    // 600 Gold over 60 minutes.
    EXPECT_EQ(stats.GetCurrentCpm(), 10);

    stats.ResetEntity();
    EXPECT_EQ(stats.GetTotalPlayTime(), 3600);
    EXPECT_EQ(stats.StatsData().TotalTimePlayedSeconds.Value(), 0.f);
    // This time outlasts the reset, and GetTotalPlayTime follows it and not the time that was
    // cleared.
    EXPECT_EQ(stats.StatsData().PermaTotalTimePlayedSeconds.Value(), 3600.f);
    EXPECT_EQ(stats.GetTotalEarned(CoinType::Gold), 0);
    EXPECT_EQ(stats.StatsData().WeeklyMuckoEarned.Value(), 0);
    EXPECT_EQ(stats.StatsData().WeeklyMuckoWeekKey.Value(), "");
    EXPECT_EQ(stats.StatsData().TotalRebootCount.Value(), 0);
    // The clock since the game started goes on.
    EXPECT_EQ(stats.SessionTimeSeconds(), 3600);
    // The 0.7 from before the reset and this 0.4 make 1.1, so one second is credited. Had the
    // reset dropped the fraction, 0.4 would credit nothing.
    stats.AdvanceTime(0.4, Platform());
    EXPECT_EQ(stats.StatsData().TotalTimePlayedSeconds.Value(), 1.f);
    EXPECT_EQ(stats.GetTotalPlayTime(), 3601);
}

// Before any play the rate is the Gold itself; from the first second on, every second counts, not whole minutes.
TEST_F(StatsTest, ChipsAMinuteAreTheGoldItselfUntilTimeIsPlayedAndThenCountEverySecond) {
    StatsManager& stats = Stats();
    stats.IncrementTotalCoinEarnedForType(CoinType::Gold, 600);
    // Seconds played in all and the rate expected then, 600 * 60 / seconds: 36000 after 1 second,
    // 300 after 120. The times must rise, because the loop plays only the difference to the one
    // before.
    const std::pair<int, int> rates[] = {{0, 600}, {1, 36000}, {30, 1200}, {60, 600}, {120, 300}};
    int played = 0;
    for (const auto& [seconds, expected] : rates) {
        Play(seconds - played, Platform());
        played = seconds;
        EXPECT_EQ(stats.GetCurrentCpm(), expected) << seconds << " s";
    }
}

TEST_F(StatsTest, TheTimeSinceTheLastRebootIsUnknownUntilOne) {
    StatsManager& stats = Stats();
    Play(30, Platform());
    // A negative answer keeps "no reboot yet" apart from a reboot that happened 0 seconds ago.
    EXPECT_EQ(stats.GetTimeSinceLastReboot(), -1.);
    stats.SaveRebootTime();
    Play(45, Platform());
    // Counted from the saved moment, not the 75 seconds played in all.
    EXPECT_DOUBLE_EQ(stats.GetTimeSinceLastReboot(), 45.);
}

TEST_F(StatsTest, TheStatisticsTabIconsAreDrawn) {
    // The icon names are plain strings, so a sprite that was renamed or removed does not show when
    // the code is built but does here.
    for (const std::string_view icon :
         {StatsManager::GeneralStatsIcon, StatsManager::CherryStatsIcon, StatsManager::BellStatsIcon,
          StatsManager::DiamondStatsIcon, StatsManager::CloverStatsIcon, StatsManager::DiceStatsIcon,
          StatsManager::DragonStatsIcon})
        EXPECT_TRUE(Engine::Current().GetAssets().Exists(AssetKind::Sprite, icon)) << icon;
}

} // namespace
} // namespace velmora

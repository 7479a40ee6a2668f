/*
 * Checks the local player's identity, the wrapper that stands in when no platform is there, the
 * clamp to 32 bits, and the service that owns the wrapper. An identity goes from a wrapper into
 * the engine's preferences and from there to disk, where the tests read it back through a fresh
 * Preferences object. Since the data folder belongs to the fixture and the engine to the test, a
 * second engine on the same folder acts as a later run of the game. An engine is started before
 * the wrapper that uses it.
 */
#include "core/platform/android_platform_wrapper.hpp"
#include "core/platform/fallback_platform_wrapper.hpp"
#include "core/platform/platform_service.hpp"
#include "engine/data/preferences.hpp"
#include "support/test_game.hpp"

#include <sys/stat.h>

namespace velmora {
namespace {
using namespace std::chrono;
using testing::ElementsAre;

// Both keys must match the ones the wrappers store under, or the tests would prepare and read
// values that nobody uses.
constexpr const char* kIdKey = "Velmora.LocalPlayer.Id";
constexpr const char* kNameKey = "Velmora.LocalPlayer.Name";

// An engine on a data folder of its own whose calendar stands on 2026-12-31, in the last ISO week of the year.
class Platform : public testing::Test {
protected:
    // This Thursday lies in 2026_W53, so the week keys below cross into 2027 with a single step
    // forward.
    static constexpr sys_seconds kNow = sys_days(2026y / December / 31) + hours(9);

    std::unique_ptr<Engine> Run() {
        // The lambda needs no capture, since kNow is a static constant. Calling Run again reuses
        // the same data folder and finds what an earlier engine saved.
        return std::make_unique<Engine>(EngineOptions{.DataFolder = Data.Path(), .Calendar = [] { return kNow; }});
    }
    // Changes with every write, since each one renames a new file over the old; 0 when there is none.
    ino_t PreferencesInode() const {
        // The inode shows a rewrite even when the new file holds the same text, which comparing
        // contents would miss.
        struct stat status {};
        return stat((Data.Path() / "preferences.json").c_str(), &status) == 0 ? status.st_ino : 0;
    }
    void StorePreferences(std::optional<std::string> id, std::optional<std::string> name) const {
        // The old file goes first, so that a key left out of this case is truly absent and not
        // left over from the case before.
        std::filesystem::remove(Data.Path() / "preferences.json");
        Preferences preferences(Data.Path() / "preferences.json");
        if (id)
            preferences.SetString(kIdKey, *id);
        if (name)
            preferences.SetString(kNameKey, *name);
        preferences.Save();
    }
    std::string Stored(const char* key) const {
        // A new object reads the file itself, so this tells what was saved and not what a running
        // engine holds in memory. An absent key gives "(none)".
        return Preferences(Data.Path() / "preferences.json").GetString(key, "(none)");
    }

    TempFolder Data;
};

TEST_F(Platform, TheLocalIdentityIsMadeOnceAndKeptInThePreferences) {
    // Declared outside the block, because the id must outlive the first engine to be compared with
    // what the second one reads.
    std::uint64_t id = 0;
    {
        const auto engine = Run();
        LogCapture log;
        FallbackPlatformWrapper wrapper;
        id = wrapper.GetPlayerUniqueId();
        EXPECT_NE(id, 0u);
        EXPECT_EQ(wrapper.GetPlayerName(), "Player_" + std::to_string(id));
        EXPECT_EQ(wrapper.GetPlayerUniqueId(), id);
        // The name and the id have been asked for several times by now, and the identity may still
        // be made and logged just once.
        EXPECT_EQ(log.Count("[LocalPlayerIdentity] Generated local player identity: Player_" + std::to_string(id) +
                            " (id " + std::to_string(id) + ")."),
                  1);
    }
    EXPECT_EQ(Stored(kIdKey), std::to_string(id));
    EXPECT_EQ(Stored(kNameKey), "Player_" + std::to_string(id));

    // Later runs read it without writing or logging, whichever wrapper asks.
    const ino_t written = PreferencesInode();
    const auto engine = Run();
    LogCapture log;
    // With these services the wrapper has no signed-in player to name, so it falls back on the
    // local identity that the other wrapper stored. They are declared first because the wrapper
    // works on them until it is destroyed.
    const std::unique_ptr<IGameServices> services = MakeUnconfiguredGameServices();
    AndroidGooglePlayPlatformWrapper signedOut(*services);
    signedOut.Initialize();
    EXPECT_EQ(signedOut.GetPlayerUniqueId(), id);
    EXPECT_EQ(signedOut.GetPlayerName(), "Player_" + std::to_string(id));
    EXPECT_EQ(PreferencesInode(), written);
    EXPECT_FALSE(log.Contains("LocalPlayerIdentity"));
}

TEST_F(Platform, ABrokenStoredIdIsMadeAnewAndAMissingNameFollowsTheId) {
    // KeepsId tells whether the stored id is good enough to be used again.
    struct Case {
        std::optional<std::string> Id;
        std::optional<std::string> Name;
        bool KeepsId;
        std::string WantedName; // "" for "Player_" and the id
    };
    // An id must be a whole number from 1 to the largest that 64 unsigned bits hold. So
    // 18446744073709551615 is kept, and one more is replaced, as are 0, -5, plain words and an
    // empty text. Replacing the id leaves a stored name alone: "Ada" stays. With the id 42 and no
    // name, the name becomes "Player_42".
    const Case cases[] = {
        {"0", "Ada", false, "Ada"},     {"not a number", "Ada", false, "Ada"},
        {"-5", "Ada", false, "Ada"},    {"18446744073709551616", "Ada", false, "Ada"},
        {"", "Ada", false, "Ada"},      {"18446744073709551615", "", true, ""},
        {"42", std::nullopt, true, ""}, {"42", "Ada", true, "Ada"},
    };
    for (const Case& stored : cases) {
        const std::string label = stored.Id.value_or("(none)") + " / " + stored.Name.value_or("(none)");
        StorePreferences(stored.Id, stored.Name);
        // Taken after the case is stored and before the engine starts, so a difference later comes
        // from the run itself.
        const ino_t before = PreferencesInode();
        const auto engine = Run();
        LogCapture log;
        FallbackPlatformWrapper wrapper;
        const std::uint64_t id = wrapper.GetPlayerUniqueId();
        EXPECT_NE(id, 0u) << label;
        // A new id cannot be known beforehand; for those cases it is enough that it is not 0 and
        // that it was saved.
        if (stored.KeepsId) {
            EXPECT_EQ(std::to_string(id), *stored.Id) << label;
        }
        const std::string name = stored.WantedName.empty() ? "Player_" + std::to_string(id) : stored.WantedName;
        EXPECT_EQ(wrapper.GetPlayerName(), name) << label;
        // The file is written, and the log line appears, when either half of the identity had to
        // be made. With "42" and "Ada" nothing is missing, so the file must stay untouched.
        const bool changed = !stored.KeepsId || !stored.Name || stored.Name->empty();
        EXPECT_EQ(PreferencesInode() != before, changed) << label;
        EXPECT_EQ(log.Count("Generated local player identity"), changed ? 1 : 0) << label;
        EXPECT_EQ(Stored(kIdKey), std::to_string(id)) << label;
        EXPECT_EQ(Stored(kNameKey), name) << label;
    }
}

TEST_F(Platform, TheFallbackWrapperAnswersEveryOperationAtOnceAndLocally) {
    const auto engine = Run();
    LogCapture log;
    FallbackPlatformWrapper wrapper;
    EXPECT_TRUE(wrapper.Initialize());
    EXPECT_TRUE(log.Contains("Platform wrapper fallback in use; no platform features will be available."));
    wrapper.Tick();
    EXPECT_FALSE(wrapper.IsOverlayEnabled());
    wrapper.OpenOverlay("achievements");
    EXPECT_EQ(wrapper.GetStat("EARNED_CHIP_COUNT"), std::nullopt);
    // A refused statistic is not remembered either: reading it afterwards still finds nothing.
    EXPECT_FALSE(wrapper.SetStat("EARNED_CHIP_COUNT", 5));
    EXPECT_EQ(wrapper.GetStat("EARNED_CHIP_COUNT"), std::nullopt);
    EXPECT_FALSE(wrapper.StoreStats());
    EXPECT_FALSE(wrapper.RequestCurrentStats());
    EXPECT_EQ(wrapper.GetPlatformLanguage(), "en");
    // Unlike statistics, an achievement is reported as done, although it goes no further than the
    // log.
    EXPECT_TRUE(wrapper.UnlockAchievement("FIRST_JACKPOT"));
    EXPECT_TRUE(log.Contains("Unlocked achievement: FIRST_JACKPOT"));
    // Playtime that is not known is answered with -1, which a real count of seconds can never be.
    EXPECT_EQ(wrapper.GetSessionPlaytimeSeconds(), -1);
    EXPECT_EQ(wrapper.GetTotalPlaytimeSeconds(), -1);
    EXPECT_FALSE(wrapper.SupportsLeaderboards());
    EXPECT_FALSE(wrapper.SupportsWeeklyLeaderboards());

    // Every callback has run by the time its call returns.
    std::vector<std::string> answers;
    wrapper.UploadLeaderboardScore(
        "MUCKO_LEADERBOARD", 42, [&answers](bool uploaded) { answers.push_back(fmt::format("upload {}", uploaded)); });
    wrapper.DownloadLeaderboardEntries("MUCKO_LEADERBOARD", LeaderboardRequestType::Friends, 1, 100,
                                       [&answers](std::vector<LeaderboardEntry> entries) {
                                           answers.push_back(fmt::format("{} rows", entries.size()));
                                       });
    wrapper.DownloadLocalPlayerLeaderboardEntry("MUCKO_LEADERBOARD", [&answers](std::optional<LeaderboardEntry> entry) {
        answers.push_back(entry ? "own row" : "no own row");
    });
    wrapper.GetPlayerAvatar(wrapper.GetPlayerUniqueId(), [&answers](std::optional<std::string> avatar) {
        answers.push_back(avatar ? "avatar" : "no avatar");
    });
    // Here nullopt says that no board could be loaded, where the plain download above answers the
    // same situation with 0 rows.
    wrapper.TryDownloadLeaderboardEntries("MUCKO_WEEKLY_2026_W51", LeaderboardRequestType::Global, 1, 100,
                                          [&answers](std::optional<std::vector<LeaderboardEntry>> entries) {
                                              answers.push_back(entries ? "a board" : "no board");
                                          });
    wrapper.CancelPendingAvatarRequests();
    EXPECT_THAT(answers, ElementsAre("upload false", "0 rows", "no own row", "no avatar", "no board"));
    // Nobody needs to listen.
    wrapper.UploadLeaderboardScore("MUCKO_WEEKLY_2026_W53", 7, {});
    wrapper.DownloadLeaderboardEntries("MUCKO_WEEKLY_2026_W52", LeaderboardRequestType::Global, 1, 1, {});
    wrapper.DownloadLocalPlayerLeaderboardEntry("MUCKO_LEADERBOARD", {});
    wrapper.GetPlayerAvatar(1, {});
    // The counts prove that a call without a callback is still carried out once, and that asking
    // for the player's own row does not log as a download of the board.
    EXPECT_EQ(log.Count("[Leaderboard] Mock upload: MUCKO_LEADERBOARD = 42"), 1);
    EXPECT_EQ(log.Count("[Leaderboard] Mock upload: MUCKO_WEEKLY_2026_W53 = 7"), 1);
    EXPECT_EQ(log.Count("[Leaderboard] Mock download: MUCKO_LEADERBOARD"), 1);
    EXPECT_EQ(log.Count("[Leaderboard] Mock download: MUCKO_WEEKLY_2026_W52"), 1);
    EXPECT_EQ(log.Count("[Leaderboard] Mock download: MUCKO_WEEKLY_2026_W51"), 1);

    // The wrapper takes its time from the engine's calendar, which is what makes the fixed week
    // keys below possible.
    EXPECT_EQ(wrapper.GetTrustedUnixTime(), kNow.time_since_epoch().count());
    EXPECT_EQ(wrapper.GetCurrentLeaderboardWeekKey(), "2026_W53");
    EXPECT_EQ(wrapper.GetLeaderboardWeekKey(0), "2026_W53");
    EXPECT_EQ(wrapper.GetLeaderboardWeekKey(-1), "2026_W52");
    EXPECT_EQ(wrapper.GetLeaderboardWeekKey(1), "2027_W01");

    // Only web links reach the browser.
    wrapper.OpenWebBrowser("https://example.org/chat");
    EXPECT_TRUE(log.Contains("No browser here for https://example.org/chat"));
    wrapper.OpenWebBrowser("file:///etc/passwd");
    EXPECT_TRUE(log.Contains("Did not open the link file:///etc/passwd"));
    // A refused link must be stopped before the step that would hand it to a browser, so that
    // step's message may not appear.
    EXPECT_FALSE(log.Contains("No browser here for file:"));
    wrapper.Dispose();
    // Neither the missing platform nor the refused link counts as an error.
    EXPECT_EQ(log.Errors.size(), 0u);
}

// A platform's statistics and uploads hold 32 bits; the game's figures are 64.
TEST(PlatformValues, AFigureTooLargeForThePlatformIsHeldAtTheLimitNeverWrapped) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Simply cutting off the upper bits would turn 2^32 + 7 into 7 and 3'000'000'000 into a
    // negative number. The limits themselves, 2'147'483'647 and -2'147'483'648, pass unchanged.
    const std::vector<std::pair<std::int64_t, int>> cases{
        {0, 0},
        {2'147'483'647, kMax},
        {2'147'483'648, kMax},
        {3'000'000'000, kMax},
        {(std::int64_t{1} << 32) + 7, kMax},
        {std::numeric_limits<std::int64_t>::max(), kMax},
        {-2'147'483'648, kMin},
        {-3'000'000'000, kMin},
        {std::numeric_limits<std::int64_t>::min(), kMin},
        {-5, -5},
    };
    for (const auto& [figure, held] : cases)
        EXPECT_EQ(ClampToPlatformInt(figure), held) << figure;
}

TEST_F(Platform, TheServiceHoldsItsWrapperFromInitializeToDispose) {
    const auto engine = Run();
    PlatformService service;
    // Asking too early throws instead of handing out a wrapper that does not exist.
    EXPECT_THROW(service.Wrapper(), std::logic_error);
    service.Initialize();
    // This reference is not used after Dispose below, when the service no longer gives out a
    // wrapper.
    IPlatformWrapper& wrapper = service.Wrapper();
    EXPECT_EQ(wrapper.GetPlayerName(), "Player_" + std::to_string(wrapper.GetPlayerUniqueId()));
    EXPECT_FALSE(wrapper.SupportsLeaderboards());
    service.Tick();
    service.Dispose();
    EXPECT_THROW(service.Wrapper(), std::logic_error);
    // A second Dispose and a late Tick must both do nothing, so shutting down does not depend on a
    // strict order.
    service.Dispose();
    service.Tick();
}

} // namespace
} // namespace velmora

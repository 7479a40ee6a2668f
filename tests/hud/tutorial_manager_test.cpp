/*
 * Follows lessons through the tutorial manager: a request loads a template, the first panel loaded
 * takes the screen, later ones queue, and closing the last returns the game to its main state.
 * Loading takes frames, so tests run until a panel is queued, active or armed before they act on
 * it. Other tests cover the failures on that path, the spins and jackpots that call for the
 * welcome, the saved flags, the data files that describe the panels, and the wallet balances that
 * open lessons.
 */
#include "core/assets/asset_load_service.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "engine/data/data_node.hpp"
#include "hud/tutorial/tutorial_templates.hpp"
#include "hud/tutorial_test_support.hpp"

namespace velmora {
namespace {

using TutorialManagerTest = TutorialTest;
using Names = std::vector<std::string>;

TEST_F(TutorialManagerTest, PanelsRequestedTogetherShowOneAtATimeAndTheMainGameReturnsAfterTheLast) {
    TutorialManager& tutorials = Tutorials();
    tutorials.OpenTutorialPanel<WelcomeTutorialPanel>();
    tutorials.OpenTutorialPanel<UpgradesTabTutorialPanel>();
    tutorials.OpenTutorialPanel<InfoTabTutorialPanel>();
    // Asked again while loading: still one of each.
    tutorials.OpenTutorialPanel<UpgradesTabTutorialPanel>();
    // No frame has run since the requests, so the load is still under way and the repeat had to be
    // recognised from the load alone.
    EXPECT_TRUE(tutorials.IsLoading("UpgradesTabTutorialPanel"));
    // Three different panels make one shown and two queued. A duplicate from the repeated request
    // would show up in the exact list compared below.
    ASSERT_TRUE(RunUntil([] { return Tutorials().QueuedPanelNames().size() == 2; }));
    EXPECT_EQ(Active(), "WelcomeTutorialPanel");
    EXPECT_EQ(tutorials.QueuedPanelNames(), (Names{"UpgradesTabTutorialPanel", "InfoTabTutorialPanel"}));
    EXPECT_TRUE(InTutorialState());

    // Asked again while shown or queued: nothing more is loaded. The tutorial state hides the HUD, so force it.
    tutorials.OpenTutorialPanel<WelcomeTutorialPanel>(true);
    tutorials.OpenTutorialPanel<InfoTabTutorialPanel>(true);
    // A fresh load would be marked as loading at once, so a false here, with no frame run in
    // between, shows that the request was turned away.
    EXPECT_FALSE(tutorials.IsLoading("WelcomeTutorialPanel"));
    EXPECT_FALSE(tutorials.IsLoading("InfoTabTutorialPanel"));

    const Names order = {"WelcomeTutorialPanel", "UpgradesTabTutorialPanel", "InfoTabTutorialPanel"};
    // Each close must bring up the next panel within the same call, as no frame runs between the
    // turns. The tutorial state holds until the third close.
    for (const std::string& name : order) {
        EXPECT_EQ(Active(), name);
        EXPECT_TRUE(InTutorialState());
        tutorials.Close(name);
    }
    EXPECT_EQ(Active(), "");
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<GameMainState>());
    EXPECT_EQ(HudManager::Instance().CurrentState(), HudState::Normal) << "the tutorial state gives the HUD back";
}

TEST_F(TutorialManagerTest, ARequestWhileTheHudIsNotNormalIsDroppedUnlessForced) {
    HudManager::Instance().ChangeHudState(HudState::Disable);
    Tutorials().OpenTutorialPanel<MuckoBoardTutorialPanel>();
    Run(1.f);
    EXPECT_EQ(Active(), "");
    // A dropped request leaves no trace, so the lesson does not come up later when the HUD returns
    // to normal; it has to be asked for again.
    EXPECT_FALSE(Tutorials().IsLoading("MuckoBoardTutorialPanel")) << "dropped, not queued";

    // Forcing skips the check of the HUD's state, which is still disabled here.
    Tutorials().OpenTutorialPanel<RebootPreviewTutorialPanel>(true);
    ASSERT_TRUE(RunUntilArmed("RebootPreviewTutorialPanel"));
    GameplayClick();
    // The flag is set by way of the click that closes the panel, so the lesson counts as seen once
    // it has been dismissed.
    EXPECT_TRUE(Tutorials().Data().RebootPreviewIntroduced);
    EXPECT_EQ(Active(), "");
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<GameMainState>());
}

TEST_F(TutorialManagerTest, AQueuedPanelThatIsClosedLeavesTheQueueAndCanBeShownAndClosedLater) {
    TutorialManager& tutorials = Tutorials();
    tutorials.OpenTutorialPanel<WelcomeTutorialPanel>();
    tutorials.OpenTutorialPanel<CustomizeTutorialPanel>();
    // Waiting for the queue matters: closed any earlier, the second panel would still be loading,
    // and the test would not reach the removal from the queue.
    ASSERT_TRUE(RunUntil([] { return Tutorials().QueuedPanelNames().size() == 1; }));

    // As the skin popup does while the welcome still shows.
    tutorials.CloseTutorialPanel<CustomizeTutorialPanel>();
    EXPECT_EQ(tutorials.QueuedPanelNames(), Names{});
    tutorials.CloseTutorialPanel<WelcomeTutorialPanel>();
    EXPECT_EQ(Active(), "") << "the closed panel must not come up after the one in front of it";
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<GameMainState>());

    // Opening the same type again shows that the removal from the queue left no mark that would
    // make the manager refuse it as already there.
    tutorials.OpenTutorialPanel<CustomizeTutorialPanel>();
    ASSERT_TRUE(RunUntilArmed("CustomizeTutorialPanel"));
    GameplayClick();
    EXPECT_EQ(Active(), "");
    EXPECT_TRUE(tutorials.Data().CustomizeTutorialCompleted);
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<GameMainState>());
}

TEST_F(TutorialManagerTest, ALoadThatThrowsShowsNothingAndTheNextRequestTriesAgain) {
    LogCapture log;
    // The new entries point the welcome at a template that is not registered yet, so its load
    // throws.
    Tutorials().SetPanelEntries({{"WelcomeTutorialPanel", "Test.NotYetThere"}});
    Tutorials().OpenTutorialPanel<WelcomeTutorialPanel>();
    Run(0.5f);
    EXPECT_EQ(Active(), "");
    EXPECT_EQ(log.Count("Loading the template of WelcomeTutorialPanel failed"), 1);
    EXPECT_FALSE(Tutorials().IsLoading("WelcomeTutorialPanel"));

    // The missing name now stands for the real welcome template. Nothing in the manager is reset
    // in between, so the second request succeeds only if the failed one was forgotten.
    Assets::Current().RegisterTemplate("Test.NotYetThere", Assets::Current().Template("WelcomeTutorialPanel"));
    Tutorials().OpenTutorialPanel<WelcomeTutorialPanel>();
    ASSERT_TRUE(RunUntilArmed("WelcomeTutorialPanel"));
    GameplayClick();
    EXPECT_EQ(Active(), "");
    EXPECT_FALSE(Service<AssetLoadService>().IsLoadHeld("Test.NotYetThere")) << "a closed panel gives its load back";
}

TEST_F(TutorialManagerTest, AMissingEntryOrPanelComponentIsLoggedShowsNothingAndIsTriedAgain) {
    LogCapture log;
    // This template loads well but builds an object with no panel on it, so the failure comes
    // after the load and not in it.
    Assets::Current().RegisterTemplate("Test.Plain",
                                       [](SceneObject& parent) -> SceneObject& { return parent.AddChild("Plain"); });
    Tutorials().SetPanelEntries({{"WelcomeTutorialPanel", "Test.Plain"}});
    // The log is counted against the number of the request: one line after the first, two after
    // the second. A failure that was remembered would leave the count at one.
    for (int request = 1; request <= 2; ++request) {
        Tutorials().OpenTutorialPanel<WelcomeTutorialPanel>();
        // The entries set above hold the welcome alone, so this type has no entry to load from.
        Tutorials().OpenTutorialPanel<ZoomingTutorialPanel>();
        Run(0.5f);
        EXPECT_EQ(log.Count("No panel entry exists for type ZoomingTutorialPanel"), request);
        EXPECT_EQ(log.Count("The template of WelcomeTutorialPanel has no tutorial panel component"), request);
        EXPECT_EQ(Active(), "");
        // The load must be given back even though no panel came of it, or the template would stay
        // held with nobody to release it.
        EXPECT_FALSE(Service<AssetLoadService>().IsLoadHeld("Test.Plain"));
    }
    Tutorials().CloseTutorialPanel<WelcomeTutorialPanel>();
    EXPECT_TRUE(log.Contains("TutorialManager: No panel of type WelcomeTutorialPanel found."));
    // The line must be in the log as a whole but absent from the list of errors.
    EXPECT_FALSE(std::ranges::any_of(log.Errors, [](const std::string& line) {
        return line.find("No panel of type") != std::string::npos;
    })) << "a close with nothing to close is a warning";
}

// The Mucko machine, the skin shop and the leaderboard close their lessons whenever they open, shown or not.
TEST_F(TutorialManagerTest, AClosingThatFindsNoPanelSaysNothingAndOneThatFindsItClosesIt) {
    LogCapture log;
    TutorialManager& tutorials = Tutorials();
    // Dismissing differs from closing in one way here: with no such panel it stays silent, where
    // closing logs a warning. With a panel queued or shown, as further down, both remove it.
    tutorials.DismissTutorialPanel<CustomizeTutorialPanel>();
    EXPECT_FALSE(log.Contains("No panel of type"));

    tutorials.OpenTutorialPanel<WelcomeTutorialPanel>();
    tutorials.OpenTutorialPanel<CustomizeTutorialPanel>();
    ASSERT_TRUE(RunUntil([] { return Tutorials().QueuedPanelNames().size() == 1; }));
    tutorials.DismissTutorialPanel<CustomizeTutorialPanel>();
    EXPECT_EQ(tutorials.QueuedPanelNames(), Names{});
    tutorials.DismissTutorialPanel<WelcomeTutorialPanel>();
    EXPECT_EQ(Active(), "");
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<GameMainState>());
    EXPECT_FALSE(log.Contains("No panel of type"));
}

TEST_F(TutorialManagerTest, TheWelcomePhaseEndsAfterMoreThanThreeSpinsAndAJackpotThenShowsTheHudAndTheWelcome) {
    HudManager::Instance().ChangeHudState(HudState::Disable);
    Await(Tutorials().Initialize());
    StatsManager& stats = StatsManager::Instance();
    // The welcome phase itself counts as an active tutorial, though no panel is up.
    EXPECT_TRUE(Tutorials().IsThereActiveTutorial());

    // Spins are summed over the machines: two on one and one on another make three, which is still
    // short although the jackpot is already there.
    stats.IncrementTotalSpinsForMachineType(SlotMachineType::Cherry, 2);
    stats.IncrementTotalJackpotForMachine(SlotMachineType::Cherry, 1);
    stats.IncrementTotalSpinsForMachineType(SlotMachineType::Bell, 1);
    Run(1.f);
    EXPECT_FALSE(Tutorials().Data().WelcomeTutorialCompleted) << "3 spins are not more than 3";
    EXPECT_TRUE(Tutorials().IsThereActiveTutorial());

    stats.IncrementTotalSpinsForMachineType(SlotMachineType::Bell, 1);
    // The fourth spin completes the phase inside the call that counts it, with no frame in
    // between. The flag is therefore set before the panel has been shown.
    EXPECT_TRUE(Tutorials().Data().WelcomeTutorialCompleted);
    EXPECT_FALSE(Tutorials().IsThereActiveTutorial());
    Run(0.3f);
    EXPECT_EQ(HudManager::Instance().CurrentState(), HudState::Disable) << "the HUD waits 0.4 s";
    ASSERT_TRUE(RunUntil([] { return Tutorials().ActivePanelName() == "WelcomeTutorialPanel"; }, 1.f));
    EXPECT_TRUE(InTutorialState());
    ASSERT_TRUE(RunUntilArmed("WelcomeTutorialPanel"));
    GameplayClick();
    // The HUD was disabled when the test began, so normal here comes from the welcome's arrival
    // and not from restoring what was there before.
    EXPECT_EQ(HudManager::Instance().CurrentState(), HudState::Normal);

    // Spins and jackpots go on; the welcome never comes back.
    stats.IncrementTotalJackpotForMachine(SlotMachineType::Cherry, 1);
    Run(1.f);
    EXPECT_EQ(Active(), "");
}

// A late save whose lessons were lost calls for the welcome at start-up, on the title.
TEST_F(TutorialManagerTest, AWelcomeDueAwayFromTheFloorWaitsForTheFloor) {
    StateManager::Instance().ChangeState<MenuState>();
    Await(Tutorials().Initialize());
    StatsManager& stats = StatsManager::Instance();
    // Five spins and a jackpot meet both conditions while the menu is still up, and the 2 s that
    // follow are well past the usual wait of 0.4 s.
    stats.IncrementTotalSpinsForMachineType(SlotMachineType::Cherry, 5);
    stats.IncrementTotalJackpotForMachine(SlotMachineType::Cherry, 1);
    Run(2.f);
    EXPECT_EQ(Active(), "");
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<MenuState>());

    // No more spins are counted after this, so the change of state alone must release the welcome
    // that was held back.
    StateManager::Instance().ChangeState<GameMainState>();
    EXPECT_TRUE(RunUntil([] { return Tutorials().ActivePanelName() == "WelcomeTutorialPanel"; }, 2.f));
}

TEST_F(TutorialManagerTest, FourSpinsWithoutAJackpotKeepTheWelcomePhaseGoing) {
    Await(Tutorials().Initialize());
    // Nine spins are three times the limit that must be passed, so it is the missing jackpot that
    // keeps the phase open.
    StatsManager::Instance().IncrementTotalSpinsForMachineType(SlotMachineType::Dice, 9);
    Run(1.f);
    EXPECT_FALSE(Tutorials().Data().WelcomeTutorialCompleted);
    EXPECT_EQ(Active(), "");
}

TEST_F(TutorialManagerTest, TheFlagsAreSavedUnderTheirNamesAndAReturningPlayerGetsNoWelcome) {
    Tutorials().SetPanningTutorialCompleted();
    const std::string payload = Tutorials().CapturePayload();
    EXPECT_THAT(payload, testing::HasSubstr("\"PanningIntroduced\":true"));
    // Flags that are not set are written out too, as false.
    EXPECT_THAT(payload, testing::HasSubstr("\"WelcomeTutorialCompleted\":false"));

    Await(Tutorials().Initialize());
    // Panning was set above and is not named in this record, so it must fall back to false and not
    // survive from before.
    Tutorials().RestoreStateFromJson(R"({"WelcomeTutorialCompleted":true,"MuckoBoardIntroduced":true})");
    EXPECT_TRUE(Tutorials().Data().MuckoBoardIntroduced);
    EXPECT_FALSE(Tutorials().Data().PanningIntroduced) << "a restore replaces the whole record";
    // Both conditions of the welcome are met, but the restored flag already marks it as completed.
    StatsManager::Instance().IncrementTotalSpinsForMachineType(SlotMachineType::Cherry, 5);
    StatsManager::Instance().IncrementTotalJackpotForMachine(SlotMachineType::Cherry, 1);
    Run(1.f);
    EXPECT_EQ(Active(), "");

    LogCapture log;
    // The restore before this one had set the welcome flag, so finding it false shows that bad
    // input clears the record and does not leave the old one standing.
    Tutorials().RestoreStateFromJson("not json");
    EXPECT_FALSE(Tutorials().Data().WelcomeTutorialCompleted) << "an unreadable record starts all false";
}

// Gives the message of the data error that reading the text as this record raises, or an empty
// string if it reads well, which no check for a field's name can match. Any other exception passes
// through and fails the test.
template <class Record>
std::string Problem(std::string_view json) {
    try {
        DataNode::Parse(json).As<Record>();
    } catch (const DataError& error) {
        return error.what();
    }
    return {};
}

TEST_F(TutorialManagerTest, EveryLessonHasAnEntryAndALookAndABadFileNamesItsField) {
    const auto& entries = LoadData<TutorialManagerSettings>("tutorial").Panels;
    const auto& looks = LoadData<TutorialPanelLooks>("tutorial_panels").Panels;
    EXPECT_EQ(entries.size(), 15u);
    EXPECT_EQ(looks.size(), 15u);
    std::set<std::string> ids;
    for (const TutorialPanelEntry& entry : entries) {
        // Fifteen entries, each with a look and no look ID met twice, pair the two files one to
        // one. An entry listed twice would find the same look again and fail on its ID.
        const TutorialPanelLook* look = looks.Find(entry.TypeName);
        ASSERT_TRUE(look) << entry.TypeName;
        EXPECT_TRUE(ids.insert(look->Id).second) << look->Id;
        EXPECT_TRUE(Assets::Current().Exists(AssetKind::Template, entry.TemplateReference)) << entry.TypeName;
    }

    using testing::HasSubstr;
    // Each record below is wrong in one place, such as a negative delay or an entry without its
    // template, and the message must name the place so that whoever edits the file can find it.
    EXPECT_THAT(Problem<TutorialManagerSettings>(R"({"WelcomeTutorialDelaySeconds": -1})"),
                HasSubstr("WelcomeTutorialDelaySeconds"));
    EXPECT_THAT(Problem<TutorialManagerSettings>(R"({"Panels": [{"TypeName": "WelcomeTutorialPanel"}]})"),
                HasSubstr("TemplateReference"));
    EXPECT_THAT(Problem<TutorialPanelLooks>(R"({"Panels": {"LobbyTutorialPanel": {"Id": "tutorial.lobby"}}})"),
                HasSubstr("LobbyTutorialPanel"));
    EXPECT_THAT(Problem<TutorialPanelLooks>(R"({"Panels": {"WelcomeTutorialPanel": {"Id": "a", "Dim": 2}}})"),
                HasSubstr("Dim"));
    EXPECT_THAT(Problem<TutorialPanelLooks>(R"({"Panels": {"WelcomeTutorialPanel": {"Host": "tutorial/nobody"}}})"),
                HasSubstr("Host"));
    EXPECT_THAT(Problem<TutorialPanelLooks>(R"({"Panels": {"WelcomeTutorialPanel": {"Text": "Tutorial.Nothing"}}})"),
                HasSubstr("Text"));
}

// The wallet tells of every earning; the lessons decide from its balance whether to open.
struct WalletLessonCase {
    const char* Name;
    CoinType Type;
    Money Amount;
    // Left out of a case, this and the next flag are false, so a case that names neither expects
    // no lesson at all.
    bool OpensMuckoBoard;
    bool OpensRebootTab;
};

class WalletLessonTest : public TutorialTest, public testing::WithParamInterface<WalletLessonCase> {};

TEST_P(WalletLessonTest, AnEarningOpensTheLessonsOfItsBalance) {
    const WalletLessonCase& lesson = GetParam();
    CurrencyManager& wallet = CurrencyManager::Instance();
    // Called before the coins come in, with its result unused, so that the manager is there to
    // hear of the earning.
    Tutorials();
    wallet.AddCurrency(lesson.Type, lesson.Amount, "Test", "n/a");
    // Checked with no frame in between: the load starts inside the earning itself, and a few
    // frames later the panel would be loaded and no longer loading.
    EXPECT_EQ(Tutorials().IsLoading("MuckoBoardTutorialPanel"), lesson.OpensMuckoBoard);
    EXPECT_EQ(Tutorials().IsLoading("RebootTabTutorialPanel"), lesson.OpensRebootTab);
}

// The Poop cases stand on either side of the limit, one coin below it and exactly on it, so the
// limit itself must open the lesson. Case names become part of the test names, so they may hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Balances, WalletLessonTest,
    testing::Values(WalletLessonCase{"PoopBelowTheBoard", CoinType::Poop, TutorialManager::kMuckoBoardTutorialPoop - 1},
                    WalletLessonCase{"PoopAtTheBoard", CoinType::Poop, TutorialManager::kMuckoBoardTutorialPoop, true},
                    WalletLessonCase{"AnyRam", CoinType::RAM, 1, false, true},
                    WalletLessonCase{"GoldOpensNeither", CoinType::Gold, 1000000}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace velmora

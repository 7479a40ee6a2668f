/*
 * Boots the whole game on platform services held in memory and checks what the leaderboard popup
 * shows for their answers. A test sets Behaviour and Rows first, because the hook that builds the
 * services reads them during the launch in Start. From the title menu the board is opened by its
 * button or pushed straight onto the popup stack. Its status then goes from Fetching to an end
 * state, which the tests wait for by running the game. Later changes go to the running services
 * through Services().
 */
#include "core/localization/localization_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/widgets.hpp"
#include "menus/leaderboard/leaderboard_popup.hpp"
#include "menus/main_menu/main_menu_popup.hpp"
#include "playtest/test_services.hpp"
#include "progression/achievements/achievements_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using Status = LeaderboardPopup::Status;
// The one key under which scores are seeded at boot and added while the game runs, so the popup
// and the tests speak of the same board.
const std::string kBoard(StatsManager::MuckoLeaderboard);

// The game on services held in memory, filled by each test with the players it needs.
class LeaderboardTest : public GameTest {
protected:
    // The save has to be written before Start launches the game. It marks the welcome tutorial as
    // completed.
    LeaderboardTest() {
        Data.Write("local/Tutorial.json",
                   R"({"TutorialManager:0":{"TutorialCore":{"WelcomeTutorialCompleted":true}}})");
        // The hook captures the fixture and looks at Behaviour and Rows only when it runs, so it
        // can be set here while both still hold their defaults. Values assigned to them after
        // Start wait for the next launch; a running game is changed through Services().Settings()
        // and PutScore().
        BeforeBoot = [this] {
            auto services = std::make_unique<TestGameServices>(Behaviour);
            // The scores go in before the move below, which hands the services to the engine and
            // leaves this pointer empty.
            for (const auto& row : Rows)
                services->PutScore(kBoard, row);
            Engine::Current().AddSystem<IGameServices>(std::move(services));
        };
    }

    // Launches and runs until the title menu is the top popup, for at most 10 seconds. ASSERT_TRUE
    // needs a function returning void, and when it fails it ends Start, not the test that called
    // it.
    void Start() {
        Launch();
        ASSERT_TRUE(RunUntil(
            [] {
                // The condition is polled from the first moments of the boot, when there may be no
                // popup manager yet. The cast gives null for another kind of popup, which counts
                // as not ready.
                const PopupManager* popups = PopupManager::TryInstance();
                return popups && dynamic_cast<MainMenuPopup*>(popups->GetActivePopup());
            },
            10.f));
    }
    // Usable only once Start has put the services into the engine. The reference cast throws if
    // another implementation of the interface is registered.
    static TestGameServices& Services() { return dynamic_cast<TestGameServices&>(*Engine::Find<IGameServices>()); }
    // Looked up at each call instead of being kept, since one test starts several games in a row
    // and needs the popup of the current one.
    static LeaderboardPopup& Popup() { return *PopupManager::Instance().GetPopupBaseBehaviour<LeaderboardPopup>(); }
    // Takes the first button in the scene with this id, shown or not, and gives null when there is
    // none. IsShown and Press add the check that it is active.
    static ui::Button* Button(std::string_view id) {
        for (ui::Button* button : Scene::Current().Root().GetAllInChildren<ui::Button>())
            if (button->Id() == id)
                return button;
        return nullptr;
    }
    // A button that is missing and one that is hidden both give false, so a false result does not
    // tell which of the two it was.
    static bool IsShown(std::string_view id) {
        const ui::Button* button = Button(id);
        return button && button->IsActiveAndEnabled();
    }
    // Submits the button directly, without a pointer, and so checks first that a player could see
    // it. The single step afterwards lets the game act on the press before the caller looks at the
    // result.
    void Press(std::string_view id) {
        ui::Button* button = Button(id);
        ASSERT_TRUE(button && button->IsActiveAndEnabled()) << id;
        button->Submit();
        Step(1);
    }
    // Ids and scores start again at user-0 and 1000 on each call: AddPlayers(3) gives user-0 to
    // user-2 with 1000 to 1002. The rows are only appended here, so a second call puts the same
    // ids into the vector again.
    void AddPlayers(int count, bool friends = false) {
        for (int index = 0; index < count; ++index)
            Rows.push_back({fmt::format("user-{}", index), fmt::format("Guest {}", index), 1000 + index, friends});
    }

    TestGameServices::Behaviour Behaviour;
    std::vector<TestGameServices::Row> Rows;
};

// The 120 guests score 1000 to 1119 and the tagged player 5000, so the tagged name ranks first and
// the guest with 1119 second. Rank 100 falls to the score 1021, and the guest with 1000 is 121st,
// just ahead of the player.
TEST_F(LeaderboardTest, TheBestHundredFillTheListAndThePlayerBelowThemGetsTheLastRow) {
    AddPlayers(120);
    Rows.push_back({"user-tags", "<b>Tag</b> <sprite name=Gold_Icon>", 5000, false});
    Start();
    Press("menu.leaderboard");
    ASSERT_TRUE(RunUntil([] { return Popup().CurrentStatus() == Status::NotEmpty; }, 5.f));
    Step(2);
    LeaderboardPopup& popup = Popup();

    // The hundred best and the player's own row under them.
    EXPECT_EQ(popup.VisibleRows(), 101);
    EXPECT_EQ(popup.Row(0).Data().Rank, 1);
    EXPECT_EQ(popup.Row(0).Data().Username, "<b>Tag</b> <sprite name=Gold_Icon>");
    // Drawn as typed: every character is a glyph, none opened a tag.
    const ui::Label& name = popup.Row(0).View().NameText();
    // Spaces make no glyph. The name has 34 characters, two of them spaces, so 32 glyphs are
    // expected; a tag taken as markup would swallow some of them.
    EXPECT_EQ(name.GlyphCount(), static_cast<int>(name.Text().size() - std::ranges::count(name.Text(), ' ')));
    EXPECT_EQ(popup.Row(99).Data().Rank, 100);
    // Opening sent the player's score of 0, which ranks last of 122.
    const LeaderboardRowData& own = popup.Row(LeaderboardPopup::kPlayerRow).Data();
    EXPECT_TRUE(own.IsCurrentPlayer);
    EXPECT_EQ(own.Rank, 122);
    EXPECT_EQ(own.Username, "You");
    EXPECT_TRUE(popup.Row(LeaderboardPopup::kPlayerRow).View().IsMarkedAsPlayer());
    EXPECT_EQ(popup.LeaderboardPlacement(), 122);
    EXPECT_FALSE(popup.Row(0).View().ShowsAvatar());
    EXPECT_EQ(popup.Row(0).View().RankText().Text(), "#1");
}

// The languages of the longest title, buttons and tabs: the header's buttons keep clear of the title, which shrinks
// its letters rather than run into them and stays in the middle; no row runs under the list's bar, and the player's
// own row under the list is as wide as the rows in it.
TEST_F(LeaderboardTest, InEveryLanguageTheBoardKeepsItsTitleButtonsAndRowsClearOfEachOther) {
    // With more than a hundred better players the own row stands under the list, which is the
    // layout measured at the end of the loop.
    AddPlayers(120);
    Start();
    Press("menu.leaderboard");
    ASSERT_TRUE(RunUntil([] { return Popup().CurrentStatus() == Status::NotEmpty; }, 5.f));
    for (const std::string locale : {"es", "el", "de", "ru", "pt-BR", "th", "ja"}) {
        SCOPED_TRACE(locale);
        LocalizationManager::Instance().SetLocale(locale);
        // The texts and boxes get half a second to follow the new language before anything is
        // measured.
        Run(0.5f);
        // Findings from both checks are gathered as text, so a failure lists each collision and
        // each overflowing label of the language at once.
        std::vector<std::string> found;
        for (const Ui::Overlap& overlap : Ui::Current().Overlaps())
            found.push_back(overlap.First.What + " into " + overlap.Second.What);
        for (const Ui::Overflow& overflow : Ui::Current().OverflowingLabels())
            found.push_back("'" + overflow.Text + "' outgrows its box");
        EXPECT_THAT(found, testing::IsEmpty());

        // The title is recognised by its translated text, so this has to be read after the locale
        // is set. If several labels carry the same text, the last one found is taken.
        const std::string titleText = LocalizedEntryData{"Leaderboard.Title"}.Text();
        const ui::Label* title = nullptr;
        for (ui::Label* label : Popup().Object().GetAllInChildren<ui::Label>())
            if (label->Text() == titleText)
                title = label;
        ASSERT_NE(title, nullptr);
        // The label's own box can shrink with its letters, so the box around it is compared with
        // the header one level further up, with a tolerance of one canvas unit.
        const Rect heading = title->GetBox().ParentBox()->CanvasBounds();
        const Rect header = title->GetBox().ParentBox()->ParentBox()->CanvasBounds();
        EXPECT_NEAR(heading.Center().x, header.Center().x, 1.f);

        const Rect listed = ui::Box::Of(Popup().Row(0).View().Object()).CanvasBounds();
        const Rect own = ui::Box::Of(Popup().Row(LeaderboardPopup::kPlayerRow).View().Object()).CanvasBounds();
        EXPECT_FLOAT_EQ(own.min.x, listed.min.x);
        EXPECT_FLOAT_EQ(own.max.x, listed.max.x);
    }
}

// Only the top popup is open: the title closes under the board and opens again when the board closes.
TEST_F(LeaderboardTest, TheBoardClosesThePopupBelowItAndClosingItReopensThatPopup) {
    Start();
    // The same pointer is read while the menu is closed and after it has opened again: closing a
    // popup does not remove its object.
    const auto* menu = PopupManager::Instance().GetPopupBaseBehaviour<MainMenuPopup>();
    Press("menu.leaderboard");
    ASSERT_TRUE(Popup().IsOpen());
    EXPECT_FALSE(menu->IsOpen());
    Press("leaderboard.close");
    ASSERT_TRUE(RunUntil([menu] { return menu->IsOpen(); }, 2.f));
    EXPECT_EQ(PopupManager::Instance().GetActivePopup(), menu);
}

TEST_F(LeaderboardTest, FriendsAreRankedInAnswerOrderAndTheOwnRowIsNeverFetched) {
    AddPlayers(3, true);
    AddPlayers(5);
    Rows[0].IsFriend = true;
    Start();
    Press("menu.leaderboard");
    ASSERT_TRUE(RunUntil([] { return Popup().CurrentStatus() == Status::NotEmpty; }, 5.f));
    Press("leaderboard.tab.1");
    // The change of tab must drop the old status at once. If NotEmpty were still standing from the
    // first tab, the wait below would end on the old rows.
    EXPECT_EQ(Popup().CurrentStatus(), Status::Fetching);
    // Counted one step after the press, with the fetch still open. One more load may follow until
    // the rows stand; a separate request for the player's own row would make it two.
    const int loads = Services().ScoreLoads();
    ASSERT_TRUE(RunUntil([] { return Popup().CurrentStatus() == Status::NotEmpty; }, 5.f));
    Run(0.5f);

    LeaderboardPopup& popup = Popup();
    EXPECT_EQ(popup.CurrentTab(), LeaderboardTab::Friends);
    // Rows of the same ids are replaced, so three friends and the player, who counts as one.
    ASSERT_EQ(popup.VisibleRows(), 4);
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(popup.Row(index).Data().Rank, index + 1);
    EXPECT_EQ(Services().ScoreLoads(), loads + 1);
    EXPECT_TRUE(Button("leaderboard.tab.1")->IsSelected());
    EXPECT_FALSE(Button("leaderboard.tab.0")->IsSelected());
    // This build's services have no weekly boards.
    EXPECT_FALSE(IsShown("leaderboard.tab.2"));
    EXPECT_FALSE(IsShown("leaderboard.tab.3"));
}

// Boots one game for each kind of trouble and checks the status right after opening, one second
// later and at the end.
TEST_F(LeaderboardTest, SlowRefusingAndFailingServicesEachEndInTheirOwnState) {
    struct Case {
        const char* Name;
        TestGameServices::Behaviour Behaviour;
        // Whether leaderboards become supported at all. When false, the wait for support may run
        // out its 3 seconds without failing the test.
        bool ButtonShown;
        Status Final;
    };
    const Case cases[] = {
        {"slow", {.Latency = 1.5f}, true, Status::NotEmpty},
        {"refusing", {.RefusesSignIn = true}, false, Status::Unavailable},
        {"failing", {.Fails = true}, true, Status::LoadFailed},
    };
    AddPlayers(6);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        Behaviour = test.Behaviour;
        Start();
        // The slow services may still be signing in while the menu is built.
        ASSERT_TRUE(RunUntil([] { return LeaderboardAvailability::IsSupported(); }, 3.f) || !test.ButtonShown);
        // The menu decides about its button when it is built. With a latency of 1.5 seconds the
        // sign-in ends later than that, so the button stays hidden although support arrives.
        EXPECT_EQ(IsShown("menu.leaderboard"), test.ButtonShown && test.Behaviour.Latency == 0.f);
        LeaderboardPopup& popup = Popup();
        // Pushed directly because two of the three cases have no button to press.
        PopupManager::Instance().PushPopup<LeaderboardPopup>(false);
        Step(1);
        ASSERT_TRUE(popup.IsOpen());
        if (test.Final == Status::Unavailable) {
            EXPECT_EQ(popup.CurrentStatus(), Status::Unavailable);
        } else {
            EXPECT_EQ(popup.CurrentStatus(), Status::Fetching);
            Run(1.f);
            // After one second the slow answer, 1.5 seconds away, is still open, while the failing
            // services have already answered.
            EXPECT_EQ(popup.CurrentStatus(), test.Behaviour.Latency > 0.f ? Status::Fetching : test.Final);
        }
        Run(6.f);
        EXPECT_EQ(popup.CurrentStatus(), test.Final);
        // Six guests and the player make 7; a board that failed or is unavailable shows no rows at
        // all.
        EXPECT_EQ(popup.VisibleRows(), test.Final == Status::NotEmpty ? 7 : 0);
        // Ends this game so that the next pass boots new services with its own Behaviour.
        Quit();
    }
}

TEST_F(LeaderboardTest, AnswersThatArriveAfterTheCloseOrANewerRefreshAreDropped) {
    Behaviour.Latency = 0.5f;
    AddPlayers(4);
    Start();
    ASSERT_TRUE(RunUntil([] { return LeaderboardAvailability::IsSupported(); }, 3.f));
    LeaderboardPopup& popup = Popup();
    PopupManager::Instance().PushPopup<LeaderboardPopup>(false);
    // The popup closes 0.2 seconds into a request that takes 0.5, and the 3 seconds after the
    // close give the answer ample time to arrive and be ignored.
    Run(0.2f);
    PopupManager::Instance().CloseActivePopup();
    Run(3.f);
    EXPECT_EQ(popup.VisibleRows(), 0);

    // Two refreshes in flight: the board grows between them, and only the second answer may fill the rows.
    PopupManager::Instance().PushPopup<LeaderboardPopup>(false);
    ASSERT_TRUE(RunUntil([&popup] { return popup.CurrentStatus() == Status::NotEmpty; }, 5.f));
    Run(1.f);
    EXPECT_EQ(popup.VisibleRows(), 5);
    // The older refresh waits 1.5 seconds; the newer one starts 0.3 seconds later and waits only
    // 0.2, so it overtakes the older. The row counts tell the answers apart: 5 before the late
    // guest is added, 6 after.
    Services().Settings().Latency = 1.5f;
    popup.RefreshBoard();
    Run(0.3f);
    Services().Settings().Latency = 0.2f;
    Services().PutScore(kBoard, {"user-late", "Late", 99, false});
    popup.RefreshBoard();
    ASSERT_TRUE(RunUntil([&popup] { return popup.CurrentStatus() == Status::NotEmpty; }, 5.f));
    Run(0.5f);
    EXPECT_EQ(popup.VisibleRows(), 6);
    // The first answer, from the smaller board, comes after the second and changes nothing.
    Run(3.f);
    EXPECT_EQ(popup.VisibleRows(), 6);
    EXPECT_EQ(popup.CurrentStatus(), Status::NotEmpty);
}

TEST_F(LeaderboardTest, ANameOfPlayerOrBlankShowsTheIdAndOthersShowThemselvesCensored) {
    Start();
    // The comparison with "Player" ignores case and outer spaces, but a name that passes is shown
    // with its spaces, as " Ada " is. "Players" is no match because the whole name has to be
    // equal. Censoring replaces just the offending letters, one asterisk for each.
    const std::pair<const char*, const char*> cases[] = {
        {"Player", "Player_42"}, {" player ", "Player_42"}, {"", "Player_42"},        {"   ", "Player_42"},
        {"Players", "Players"},  {" Ada ", " Ada "},        {"ShitShow", "****Show"},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(LeaderboardPopup::ResolveLeaderboardPlayerName(42, name), shown) << name;
}

// An unlock made while the platform would not take it reaches the platform at the next sign-in.
TEST_F(LeaderboardTest, UnlocksTheServicesRefusedAreSentAfterTheNextSignIn) {
    Behaviour.RefusesSignIn = true;
    Start();
    AchievementsManager::Instance().UnlockAchievement("FIRST_JACKPOT");
    Step(2);
    EXPECT_TRUE(Services().ReportedAchievements().empty());

    // Assigning the whole struct also puts RefusesSignIn back to its default. The achievement is
    // not unlocked again, so a report to these services can only come from what the game stored.
    Behaviour = {.Latency = 0.5f};
    Start();
    ASSERT_TRUE(RunUntil([] { return !Services().ReportedAchievements().empty(); }, 5.f));
    // ElementsAre also fails on a second report of the same achievement, so it has to be sent
    // exactly once.
    EXPECT_THAT(Services().ReportedAchievements(), testing::ElementsAre("FIRST_JACKPOT"));

    // Signed in already when the save is read: sent at once.
    Behaviour = {};
    // This launch builds services with an empty list again, so the achievement has to be reported
    // to them anew.
    Start();
    ASSERT_TRUE(RunUntil([] { return !Services().ReportedAchievements().empty(); }, 5.f));
    EXPECT_THAT(Services().ReportedAchievements(), testing::ElementsAre("FIRST_JACKPOT"));
}

} // namespace
} // namespace velmora

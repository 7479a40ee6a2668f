/*
 * Checks the ledger tab of the HUD: how its figures are written, how it opens, closes and slides,
 * how often its statistics rebuild, and what its pages list. The format tests need no game, while
 * the others launch on the floor and reach the tab through the HUD manager. Most wait half a
 * second after opening or closing, because the panel is slid into place over several frames. The
 * pages are changed through their managers or presenters and then read back from both data and
 * views.
 */
#include "core/popups/popup_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "core/utility/strings_utility.hpp"
#include "economy/stats/stats_manager.hpp"
#include "engine/platform/window.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/scroll_view.hpp"
#include "hud/active_skills/active_skills_hub.hpp"
#include "hud/info_tab/info_tab.hpp"
#include "hud/info_tab/info_tab_look.hpp"
#include "hud/root/hud_config.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/root/screen_click_listener.hpp"
#include "progression/achievements/achievements_manager.hpp"
#include "progression/prestige/prestige_skill_node.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

TEST(InfoTabFormatTest, PlayTimeChipsAMinuteAndChances) {
    // Play time keeps its days instead of wrapping round at 24 hours.
    const std::pair<std::int64_t, std::string_view> times[] = {
        {0, "00:00:00"},        {3723, "01:02:03"},     {86399, "23:59:59"},
        {86400, "1d 00:00:00"}, {90184, "1d 01:03:04"}, {12 * 86400 + 59, "12d 00:00:59"},
    };
    // 90184 seconds are one day (86400) and 3784 more, which makes 1 hour, 3 minutes and 4
    // seconds: "1d 01:03:04".
    for (const auto& [seconds, text] : times)
        EXPECT_EQ(FormatPlayTime(seconds), text) << seconds;

    // Chips a minute reach past 32 bits and saturate at the money's range; halves go to even.
    struct Cpm {
        Money gold;
        double seconds;
        Money expected;
    };
    // The rate is gold * 60 / seconds. 5 in 120 seconds is 2.5 and gives 2, 7 is 3.5 and gives 4.
    // With no time played the gold itself is returned, and kMaxMoney in one second stays at
    // kMaxMoney instead of sixty times that.
    const Cpm rates[] = {
        {120, 0., 120},
        {120, 30., 240},
        {120, 120., 60},
        {5, 120., 2},
        {7, 120., 4},
        {6'000'000'000'000, 60., 6'000'000'000'000},
        {kMaxMoney, 1., kMaxMoney},
    };
    for (const Cpm& rate : rates)
        EXPECT_EQ(ChipsPerMinute(rate.gold, rate.seconds), rate.expected) << rate.gold << " in " << rate.seconds;

    // The percent sign stands in front, and two decimals are written even for zero.
    EXPECT_EQ(FormatChance(12.5f), "%12.50");
    EXPECT_EQ(FormatChance(0.f), "%0.00");
}

class InfoTabTest : public GameTest {
protected:
    InfoTabTest() { LaunchOnTheFloor(); }

    // These three look the HUD up at each call, so they still hold after a test has quit and
    // launched again.
    static InfoTabController& Tab() { return HudManager::Instance().InfoTab(); }
    static InfoTabPresenter& Presenter() { return *Tab().InfoTabPresenter(); }
    static StatsHubPresenter& Stats() { return Presenter().StatsHubPresenter(); }

    // Gives the text keys of the groups in their order on the page, not the words shown.
    static std::vector<std::string> GroupNames() {
        std::vector<std::string> names;
        for (const StatsGroupData& group : Stats().Data().StatsGroups)
            names.push_back(group.Name);
        return names;
    }
    // Searches by the text keys of group and row. A missing row gives "(none)", which then appears
    // in the failure message instead of an empty value.
    static std::string StatValue(std::string_view group, std::string_view stat) {
        for (const StatsGroupData& data : Stats().Data().StatsGroups)
            if (data.Name == group)
                for (const StatRowData& row : data.Stats)
                    if (row.StatName == stat)
                        return row.StatValue;
        return "(none)";
    }
    // How often the statistics page rebuilt while the statistics changed on every frame.
    int RefreshesUnderChanges(float seconds) {
        int refreshes = 0;
        Subscription counted = Stats().GetModel().OnDataChanged.Subscribe([&refreshes] { ++refreshes; });
        // Sixty frames to a second: 3 seconds raise 180 changes, with one frame stepped after
        // each.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.f); ++frame) {
            StatsManager::Instance().RaiseStatsUpdated();
            Step();
        }
        return refreshes;
    }
};

TEST_F(InfoTabTest, StartsClosedOnTheStatisticsAndOpensByItsHudButton) {
    EXPECT_FALSE(Tab().IsOpen());
    EXPECT_FALSE(Tab().View().Object().IsActiveSelf());
    EXPECT_EQ(Presenter().Data().TabType, InfoTabType::Stats);
    EXPECT_TRUE(Presenter().TabButton(InfoTabType::Stats).Data().IsSelected);
    EXPECT_FALSE(Presenter().TabButton(InfoTabType::Achievements).Data().IsSelected);
    EXPECT_EQ(Tab().View().TitleText().Text(), "The Ledger");
    // The HUD's lookup by name has to return the very button the tab owns, so the addresses are
    // compared.
    EXPECT_EQ(HudManager::Instance().HudButton("info.open"), &Tab().OpenButton());

    Tab().OpenButton().OnClick();
    Run(0.5f);
    EXPECT_TRUE(Tab().IsOpen());
    EXPECT_TRUE(Tab().View().StatsHub().Object().IsActiveSelf());
    EXPECT_FALSE(Tab().View().AchievementsHub().Object().IsActiveSelf());
    EXPECT_FLOAT_EQ(Tab().PositionX(), InfoTabLook::Current().OpenPositionX);
}

// The skills stay in reach while the ledger is open along the same edge.
TEST_F(InfoTabTest, TheOpenLedgerLeavesTheSkillBarUncovered) {
    Tab().OpenButton().OnClick();
    Run(0.5f);
    // Measured after the slide, when the ledger stands at its open position.
    const Rect ledger = ui::Box::Of(Tab().View().Object()).CanvasBounds();
    ActiveSkillsHubPresenter* skills = HudManager::Instance().ActiveSkills();
    ASSERT_NE(skills, nullptr);
    for (const ActiveSkillType skill : kActiveSkills) {
        const Rect button = ui::Box::Of(skills->View().SkillView(skill).Object()).CanvasBounds();
        EXPECT_FALSE(ledger.Overlaps(button)) << EnumName(skill);
    }
    // Shut, the ledger gives the bar its corner back.
    Tab().TryToClose();
    Run(0.5f);
    EXPECT_NEAR(ui::Box::Of(skills->View().Object()).CanvasBounds().min.x, HudConfig::Current().Margin, 0.5f);
}

// A page of the ledger is read a few rows at a time: the trophies show several whole rows at once on every screen
// shape.
TEST_F(InfoTabTest, TheTrophyPageShowsSeveralWholeRowsAtEverySize) {
    for (const Vec2Int size : {Vec2Int{1280, 720}, Vec2Int{2400, 1080}, Vec2Int{1024, 768}}) {
        SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
        // The window takes its new size before the tab opens, so the page is laid out for that
        // shape.
        Window::Current().Resize(size);
        Tab().TryToOpen();
        Presenter().TabButton(InfoTabType::Achievements).View().OnClickDown();
        Run(0.5f);
        const std::vector<ui::ScrollView*> scrolls =
            Tab().View().AchievementsHub().Object().GetAllInChildren<ui::ScrollView>();
        // With a single scroll view its box is the visible part of the page; a second one would
        // make the choice of the first a guess.
        ASSERT_EQ(scrolls.size(), 1u);
        const Rect shown = scrolls.front()->GetBox().CanvasBounds();
        int whole = 0;
        for (const Handle<AchievementRowView>& row : Tab().View().AchievementsHub().AchievementRowViews) {
            const Rect bounds = ui::Box::Of(row->Object()).CanvasBounds();
            // A row cut by an edge does not count: with 100 to 500 visible, a row from 420 to 490
            // is whole and one from 480 to 550 is not.
            if (row->Object().IsActiveInHierarchy() && bounds.min.y >= shown.min.y && bounds.max.y <= shown.max.y)
                ++whole;
        }
        EXPECT_GE(whole, 4);
        Tab().TryToClose();
        Run(0.5f);
    }
}

// Every way the tab closes, and the page last chosen coming back on the next opening.
TEST_F(InfoTabTest, ClosesByItsButtonAPressBesideItAndAnyOtherStateAndReopensOnTheLastPage) {
    const std::pair<std::string_view, std::function<void()>> closers[] = {
        {"close button", [] { Tab().View().CloseButton().OnClick(); }},
        {"press beside", [] { HudManager::Instance().ScreenClicks().OnScreenClick(); }},
        {"hud disabled",
         [] {
             // Switched off and on again, so the tab also has to stay closed when the HUD comes
             // back.
             HudManager::Instance().ChangeHudState(HudState::Disable);
             HudManager::Instance().ChangeHudState(HudState::Normal);
         }},
        {"tutorial state", [] { StateManager::Instance().ChangeState<TutorialState>(); }},
    };
    for (const auto& [name, close] : closers) {
        SCOPED_TRACE(name);
        StateManager::Instance().ChangeState<GameMainState>();
        Tab().TryToOpen();
        // Chooses the page that is not the starting one, so that finding it again later proves it
        // was remembered.
        Presenter().TabButton(InfoTabType::Achievements).View().OnClickDown();
        Run(0.5f);
        close();
        Run(0.5f);
        EXPECT_FALSE(Tab().IsOpen());
        EXPECT_FALSE(Tab().View().Object().IsActiveSelf());
        EXPECT_FLOAT_EQ(Tab().PositionX(), InfoTabLook::Current().IdlePositionX);
        // Back in the main game, a closed tab stays closed.
        StateManager::Instance().ChangeState<GameMainState>();
        EXPECT_FALSE(Tab().IsOpen());
        Tab().TryToOpen();
        Run(0.5f);
        EXPECT_EQ(Presenter().Data().TabType, InfoTabType::Achievements);
        EXPECT_TRUE(Tab().View().AchievementsHub().Object().IsActiveSelf());
        Tab().TryToClose();
        Run(0.5f);
        // Back to the statistics, so that the next way of closing cannot pass on a page left over
        // from this one.
        Presenter().SetCurrentActiveTab(InfoTabType::Stats);
    }
}

TEST_F(InfoTabTest, ReopeningMidSlideEndsTheClosingFirstAndSlidesOnFromWhereItStood) {
    Tab().TryToOpen();
    Run(0.5f);
    Tab().TryToClose();
    // Three frames are enough to be under way and too few to arrive; the next line makes sure the
    // slide still runs.
    Step(3);
    ASSERT_TRUE(Tab().IsSliding());
    const float stood = Tab().PositionX();
    EXPECT_LT(stood, InfoTabLook::Current().OpenPositionX);
    EXPECT_GT(stood, InfoTabLook::Current().IdlePositionX);
    Tab().TryToOpen();
    // Active at once, before a frame has passed, although the closing had not finished.
    EXPECT_TRUE(Tab().View().Object().IsActiveSelf());
    EXPECT_TRUE(Tab().View().StatsHub().Object().IsActiveSelf());
    Step();
    // The open position has the larger X, so moving on from where it stood means growing, with no
    // jump back to the idle position.
    EXPECT_GT(Tab().PositionX(), stood);
    Run(0.5f);
    EXPECT_FLOAT_EQ(Tab().PositionX(), InfoTabLook::Current().OpenPositionX);
    // Half a second later the interrupted closing would have ended too, and it must not hide the
    // reopened tab.
    EXPECT_TRUE(Tab().View().Object().IsActiveSelf());
}

// Opening the tab again and again, or pressing the statistics tab while it is shown, keeps one listener and one
// refresh loop: a page changing every frame rebuilds twice a second, and not at all once the tab is shut.
TEST_F(InfoTabTest, TheStatisticsRebuildTwiceASecondWhileShownHoweverOftenTheyWereOpened) {
    // The uneven waits let the openings fall at different points of the half-second beat, so a
    // loop left over from one would add rebuilds of its own.
    for (int opening = 0; opening < 4; ++opening) {
        Tab().TryToOpen();
        Run(0.13f);
        // Presses the tab of the page already shown, which must not start another loop.
        Presenter().TabButton(InfoTabType::Stats).View().OnClickDown();
        Run(0.11f);
        Tab().TryToClose();
        Run(0.3f);
    }
    Tab().TryToOpen();
    Run(0.3f);
    // Twice a second over 3 seconds gives 6 rebuilds, or 5 depending on where in the beat the
    // count begins.
    const int shown = RefreshesUnderChanges(3.f);
    EXPECT_GE(shown, 5);
    EXPECT_LE(shown, 6);

    Tab().TryToClose();
    Run(0.5f);
    // 120 changes are raised while the tab is shut, and none of them may rebuild the page.
    EXPECT_EQ(RefreshesUnderChanges(2.f), 0);
    // Showing it again refreshes at once.
    int refreshes = 0;
    Subscription counted = Stats().GetModel().OnDataChanged.Subscribe([&refreshes] { ++refreshes; });
    Tab().TryToOpen();
    // No frame is stepped in between, so the refresh has to come from the opening itself.
    EXPECT_GE(refreshes, 1);
}

TEST_F(InfoTabTest, TheGeneralGroupReadsTheStatisticsAndShowsDaysOfPlay) {
    StatsManager& stats = StatsManager::Instance();
    // Sets the played time to the 90184 seconds that both the play time and the chips a minute
    // below are worked out from.
    stats.RestoreStateFromJson(R"({"TotalTimePlayedSeconds":90184,"PermaTotalTimePlayedSeconds":90184})");
    stats.IncrementTotalCoinEarnedForType(CoinType::Gold, 9'000'000'000'000);
    stats.IncrementTotalGamblerPokeCount(12);
    Tab().TryToOpen();
    EXPECT_EQ(StatValue("InfoTab.Group.GeneralStats", "InfoTab.Stat.TotalPlayTime"), "1d 01:03:04");
    // About 5.99 billion a minute, past what 32 bits hold. With an empty icon the formatted text
    // begins with a space, which substr(1) takes off.
    EXPECT_EQ(StatValue("InfoTab.Group.GeneralStats", "InfoTab.Stat.Chipspermin"),
              StringsUtility::FormatCurrency(ChipsPerMinute(9'000'000'000'000, 90184.), "").substr(1));
    EXPECT_EQ(StatValue("InfoTab.Group.GeneralStats", "InfoTab.Stat.TotalGamblerWakenUp"), "12");
    EXPECT_EQ(GroupNames().back(), "InfoTab.Group.GeneralStats");
}

class InfoTabFloorTest : public InfoTabTest {
protected:
    InfoTabFloorTest() {
        // The base class has already launched a game. It has to end before the machines' file is
        // written, and the launch after that starts from the new content.
        Quit();
        // Diamonds and a dragon, no Cherry and no Bell.
        Data.Write("local/MachinesData.json",
                   R"({"SlotMachinesManager:0":{"MachinesCore":{"MachineStacks":{"3":2,"7":1}}}})");
        LaunchOnTheFloor();
    }
};

TEST_F(InfoTabFloorTest, TheCherryGroupAlwaysStandsAndAbsentKindsLeaveNoGap) {
    Tab().TryToOpen();
    Run(0.3f);
    // The Cherry group is there without a Cherry machine, Bell is left out, and the general group
    // comes last.
    EXPECT_THAT(GroupNames(), testing::ElementsAre("InfoTab.Group.CherryMachine", "InfoTab.Group.DiamondMachine",
                                                   "InfoTab.Group.DragonMachine", "InfoTab.Group.GeneralStats"));
    const std::vector<Handle<StatsGroupView>>& views = Stats().View().StatsGroupViews;
    ASSERT_EQ(views.size(), 4u);
    EXPECT_EQ(views[1]->GroupNameText().Text(), "Diamond Machines");
    // A machine group carries five infos of its own, while the general group, checked below, has
    // none.
    EXPECT_EQ(Stats().Data().StatsGroups[1].Infos.size(), 5u);
    EXPECT_TRUE(Stats().Data().StatsGroups.back().Infos.empty());
}

TEST_F(InfoTabTest, PassiveRowsKeepTheirPlaceWhenTheirKeyIsGrantedAgain) {
    PassiveSkillsHubPresenter& passives = Presenter().PassiveSkillsHubPresenter();
    // Writes a row as its key, with ":" and the name added when it has one, so "B:new" shows both
    // the place and the replaced content.
    const auto keys = [&passives] {
        std::vector<std::string> listed;
        for (const PassiveSkillData& row : passives.Data().SkillDataList)
            listed.push_back(row.SkillKeyID + (row.Name.empty() ? "" : ":" + row.Name));
        return listed;
    };
    for (const char* key : {"A", "B", "C"})
        passives.InsertPassiveSkill({.SkillKeyID = key});
    passives.InsertPassiveSkill({.SkillKeyID = "B", .Name = "new"});
    // Keys are told apart by case: "b" is a new row at the end and leaves "B" alone.
    passives.InsertPassiveSkill({.SkillKeyID = "b"});
    EXPECT_THAT(keys(), testing::ElementsAre("A", "B:new", "C", "b"));
    EXPECT_FALSE(passives.View().IsShowingEmpty());

    const std::vector<Handle<PassiveSkillView>>& views = passives.View().PassiveSkillViews;
    ASSERT_EQ(views.size(), 4u);
    HudManager::Instance().ResetEntity();
    EXPECT_TRUE(keys().empty());
    EXPECT_TRUE(passives.View().IsShowingEmpty());
    // The reset hides the four views and keeps them in the list.
    EXPECT_EQ(views.size(), 4u);
    for (const Handle<PassiveSkillView>& view : views)
        EXPECT_FALSE(view->Object().IsActiveSelf());
}

// A bought node lists its passives with the entry's overrides, falling back on the node's own texts and icon.
TEST_F(InfoTabTest, ApplyingASkillNodeListsItsPassives) {
    PrestigeSkillNodeData node;
    node.SkillName = "Prestige.Node.OpenDoors.Name";
    node.DescriptionField = {"Skill", {"Prestige.Node.OpenDoors.Name", {}}, {"Prestige.Node.OpenDoors.Text", {}}};
    node.SkillIcon = "icons/Gold_Icon";
    // Overrides the icon alone, so its title and text come from the node.
    PrestigePassiveData iconOnly{.PassiveID = "OpenDoors", .OverrideIcon = true, .Icon = "icons/RAM_Icon"};
    // The other way round: its own title and text, with the node's icon.
    PrestigePassiveData described{.PassiveID = "Second",
                                  .OverrideDescription = true,
                                  .Description = {"Skill", {"InfoTab.Stats", {}}, {"InfoTab.Passives.Empty", {}}}};
    node.PassiveHubData = {iconOnly, described};
    // Applied directly on a node built here, with no tree and no purchase around it.
    node.ApplySkill();

    PassiveSkillsHubPresenter& passives = Presenter().PassiveSkillsHubPresenter();
    const std::vector<PassiveSkillData>& rows = passives.Data().SkillDataList;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].SkillKeyID, "OpenDoors");
    EXPECT_EQ(rows[0].Icon, Sprite("icons/RAM_Icon"));
    EXPECT_EQ(rows[0].Description.Title.EntryKey, "Prestige.Node.OpenDoors.Name");
    EXPECT_TRUE(rows[0].IsActive);
    EXPECT_EQ(rows[1].Icon, Sprite("icons/Gold_Icon"));
    EXPECT_EQ(passives.View().PassiveSkillViews[0]->TitleText().Text(), "Open Doors");
    EXPECT_EQ(passives.View().PassiveSkillViews[1]->TitleText().Text(), "The Ledger");
}

TEST_F(InfoTabTest, AchievementsListUnlockedThenHiddenThenTheRestAndFollowUnlocksWhileClosed) {
    AchievementsManager& manager = AchievementsManager::Instance();
    // All four share one name and one pair of icons, so the rows differ by state alone.
    const auto make = [](std::string id, bool hidden) {
        AchievementContentData data;
        data.AchievementID = id;
        data.AchievementName = "Achievement.FirstJackpot.Name";
        data.AchievementDescription = "Achievement.FirstJackpot.Description";
        data.AchievedIcon = "achievements/jackpot";
        data.UnachievedIcon = "achievements/locked";
        data.IsHidden = hidden;
        return data;
    };
    manager.SetAchievements({make("A", false), make("B", false), make("C", true), make("D", false)});
    manager.UnlockAchievement("B");
    manager.UnlockAchievement("D");
    AchievementsHubPresenter& hub = Presenter().AchievementsHubPresenter();
    // Unlocked is tested before hidden, so a hidden achievement reads "U" once it is earned.
    const auto order = [&hub] {
        std::string shown;
        for (const AchievementRowData& row : hub.Data().AchievementRows)
            shown += (row.IsUnlocked ? "U" : row.IsHidden ? "H" : "L");
        return shown;
    };
    // Rebuilt on each unlock, with the tab shut.
    EXPECT_EQ(order(), "UUHL");
    const std::vector<Handle<AchievementRowView>>& views = hub.View().AchievementRowViews;
    // A hidden row keeps its name to itself until it is unlocked.
    EXPECT_EQ(views[2]->NameText().Text(), "???");
    EXPECT_FALSE(views[2]->ShowsUnlockedIcon());

    manager.UnlockAchievement("C");
    EXPECT_EQ(order(), "UUUL");
    // C now stands between B and D, as the list has it, under its own name.
    for (std::size_t index = 0; index < 4; ++index) {
        EXPECT_EQ(views[index]->NameText().Text(), "Beginner's Luck") << index;
        // The first three rows show the unlocked icon, and the last one, A, still the locked one.
        EXPECT_EQ(views[index]->ShowsUnlockedIcon(), index < 3) << index;
    }

    manager.SetAchievements({});
    Tab().TryToOpen();
    Presenter().TabButton(InfoTabType::Achievements).View().OnClickDown();
    EXPECT_TRUE(hub.Data().AchievementRows.empty());
    // The four views remain after the list is emptied, so each one has to be switched off.
    for (const Handle<AchievementRowView>& view : views)
        EXPECT_FALSE(view->Object().IsActiveSelf());
}

} // namespace
} // namespace velmora

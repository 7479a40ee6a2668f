/*
 * Drives the story pages in a launched game: which are due after a reboot, how the others queue
 * behind the one on screen, how presses move a page along, and what is saved. StoryManager keeps
 * one active panel and a queue. Showing a page puts the game in StoryState, turning or disposing
 * of it brings up the next, and closing the last returns to the state that was current before the
 * first. Presses are raised on the input manager's click event, so a page hears them through its
 * own subscriptions.
 */
#include "core/display/graphics_manager.hpp"
#include "core/input/input_manager.hpp"
#include "core/localization/localization_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "core/ui/font_scale_handler.hpp"
#include "engine/assets/assets.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/story/story_manager.hpp"
#include "hud/story/story_panel.hpp"
#include "menus/settings/settings_windows.hpp"
#include "progression/reboot/reboot_manager.hpp"
#include "support/larger_text.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using Type = StoryPanelType;
using PageStep = StoryPanelController::Step;
using Types = std::vector<StoryPanelType>;

class StoryTest : public GameTest {
protected:
    // A player past the choice of difficulty, so that the main game opens nothing over the story.
    StoryTest() {
        // The save is chosen before the first launch, which is the one that has to load it.
        UseSave("story");
        Restart();
    }

    // Also called in the middle of a test, to launch again on what the game has saved.
    void Restart() {
        Launch();
        StateManager::Instance().ChangeState<GameMainState>();
    }

    static StoryManager& Story() { return StoryManager::Instance(); }
    // No panel on screen reads as None, so tests can compare without checking a pointer.
    static Type Active() { return Story().ActivePanel() ? Story().ActivePanel()->PanelType() : Type::None; }

    // Buys the first nodes of the real tree until that many are bought.
    static void OwnNodes(std::size_t count) {
        RebootManager& reboot = RebootManager::Instance();
        // The count is a total, not an increment: OwnNodes(3) after OwnNodes(2) walks the list
        // from the start again and adds one node. The order of the list matters, since a node that
        // is refused when its turn comes is not tried again.
        for (const PrestigeSkillNodeData& node : reboot.GetAllPrestigeSkills()) {
            if (reboot.GetUnlockedPrestigeSkillIDs().size() >= count)
                break;
            reboot.UnlockPrestigeSkill(node.SkillID);
        }
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(reboot.GetUnlockedPrestigeSkillIDs().size(), count);
    }

    // The end of a reboot, as Continue brings it about.
    void Reboot() {
        StateManager::Instance().ChangeState<RebootState>();
        RebootManager::Instance().TriggerPrestige();
        Step(3);
    }

    static void UiClick() {
        InputManager::Instance().GetGameInput().UI.Click.OnPerformed(InputContext{InputDevice::Mouse, {1.f, 0.f}, {}});
    }

    [[nodiscard]] bool RunUntilStep(PageStep step) {
        // The panel is looked up on every poll, because there may be none yet or it may have
        // changed.
        return RunUntil([step] { return Story().ActivePanel() && Story().ActivePanel()->CurrentStep() == step; });
    }

    // Presses through the page on screen the quickest way a player can: begin, skip once allowed, turn.
    void ReadActivePage() {
        ASSERT_TRUE(RunUntilStep(PageStep::WaitingToBegin));
        UiClick();
        // Short texts can finish typing before the skip is allowed, so either step ends the wait.
        // The skipping press is then made only on a page that is still Skippable; on a Complete
        // one it would already turn the page.
        ASSERT_TRUE(RunUntil([] {
            const StoryPanelController* panel = Story().ActivePanel();
            return panel && (panel->CurrentStep() == PageStep::Skippable || panel->CurrentStep() == PageStep::Complete);
        }));
        if (Story().ActivePanel()->CurrentStep() == PageStep::Skippable)
            UiClick();
        ASSERT_EQ(Story().ActivePanel()->CurrentStep(), PageStep::Complete);
        // This press turns the page, so the active panel may be another one, or none, from here
        // on.
        UiClick();
    }
};

TEST_F(StoryTest, DuePagesComeOneAtATimeInEntryOrderAfterTheRebootAndTheSameStateComesBack) {
    // The accessor gives a reference, so this replaces the manager's own list. Each entry pairs a
    // page with the number of nodes it needs.
    Story().RebootNodeBasedStoryPanels() = {{Type::StoryPanel_3, 2}, {Type::StoryPanel_1, 3}, {Type::StoryPanel_2, 1}};
    // Buying nodes alone shows nothing.
    OwnNodes(2);
    Run(1.f);
    EXPECT_EQ(Active(), Type::None);

    Reboot();
    // Waits for the queue rather than for the active page: a size of 1 means that both due pages
    // have been requested.
    ASSERT_TRUE(RunUntil([] { return Story().QueuedPanels().size() == 1; }));
    // Two nodes: the page that needs three is not due; the one listed first shows first, whatever its number.
    EXPECT_EQ(Active(), Type::StoryPanel_3);
    EXPECT_EQ(Story().QueuedPanels(), Types{Type::StoryPanel_2});
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<StoryState>());

    ReadActivePage();
    EXPECT_EQ(Active(), Type::StoryPanel_2);
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<StoryState>()) << "the next page keeps the story on screen";
    EXPECT_TRUE(Story().IsPanelSeen(Type::StoryPanel_3));
    EXPECT_FALSE(Story().IsPanelSeen(Type::StoryPanel_2)) << "a page counts as read only once it is turned";
    ReadActivePage();
    EXPECT_EQ(Active(), Type::None);
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<GameMainState>());

    // The third node makes the last page due; the read ones never come again.
    OwnNodes(3);
    Reboot();
    ASSERT_TRUE(RunUntil([] { return Active() != Type::None; }));
    EXPECT_EQ(Active(), Type::StoryPanel_1);
    EXPECT_EQ(Story().QueuedPanels(), Types{});
    ReadActivePage();
    Reboot();
    Run(1.f);
    EXPECT_EQ(Active(), Type::None);
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<GameMainState>());
}

TEST_F(StoryTest, ClosingTheLastPageReentersTheStateObjectThatWasCurrentBeforeTheFirst) {
    Story().RebootNodeBasedStoryPanels() = {{Type::StoryPanel_1, 0}, {Type::StoryPanel_2, 0}};
    // Compared by pointer below, so a new state object of the same type would not pass.
    const std::shared_ptr<IVelmState> before = StateManager::Instance().GetCurrentState();
    Await(Story().ShowStoryPanel(Type::StoryPanel_1));
    Await(Story().ShowStoryPanel(Type::StoryPanel_2));
    ASSERT_EQ(Story().QueuedPanels(), Types{Type::StoryPanel_2});
    Story().DisposeStoryPanel(Type::StoryPanel_1);
    Story().DisposeStoryPanel(Type::StoryPanel_2);
    EXPECT_EQ(StateManager::Instance().GetCurrentState(), before);

    LogCapture log;
    // The page is already closed, so this must do no more than log: re-entering a state here would
    // be wrong.
    Story().DisposeStoryPanel(Type::StoryPanel_2);
    EXPECT_TRUE(log.Contains("StoryManager: No active or queued panel found for type 'StoryPanel_2'."));
    EXPECT_EQ(StateManager::Instance().GetCurrentState(), before);
}

TEST_F(StoryTest, AQueuedPageClosedEarlyLeavesTheQueueAndThePageOnScreenStays) {
    // Page 4 takes the screen while 5 and 6 wait. Once 5 is taken out of the queue, closing 4 must
    // bring up 6.
    for (const Type type : {Type::StoryPanel_4, Type::StoryPanel_5, Type::StoryPanel_6})
        Await(Story().ShowStoryPanel(type));
    ASSERT_EQ(Story().QueuedPanels().size(), 2u);
    Story().DisposeStoryPanel(Type::StoryPanel_5);
    EXPECT_EQ(Active(), Type::StoryPanel_4);
    EXPECT_EQ(Story().QueuedPanels(), Types{Type::StoryPanel_6});
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<StoryState>());
    Story().DisposeStoryPanel(Type::StoryPanel_4);
    EXPECT_EQ(Active(), Type::StoryPanel_6);
}

TEST_F(StoryTest, ATemplateWithoutAPageIsSkippedWithAnErrorAndTheNextDuePageStillShows) {
    // Registered under the page's own name, so opening page 7 builds an object without a panel
    // component. Both pages need 0 nodes and are due at the same reboot.
    Assets::Current().RegisterTemplate("StoryPanel_7",
                                       [](SceneObject& parent) -> SceneObject& { return parent.AddChild("NotAPage"); });
    Story().RebootNodeBasedStoryPanels() = {{Type::StoryPanel_7, 0}, {Type::StoryPanel_8, 0}};
    LogCapture log;
    Reboot();
    ASSERT_TRUE(RunUntil([] { return Active() != Type::None; }));
    EXPECT_EQ(Active(), Type::StoryPanel_8);
    EXPECT_TRUE(log.Contains("StoryManager: The template of StoryPanel 'StoryPanel_7' has no story panel component."));
    EXPECT_FALSE(Story().IsPanelSeen(Type::StoryPanel_7));
}

TEST_F(StoryTest, ReadPagesAndTheEndGameFlagSurviveARestartAndAFullResetClearsThem) {
    Story().RebootNodeBasedStoryPanels() = {{Type::StoryPanel_1, 0}};
    Reboot();
    ReadActivePage();
    Story().SetEndGameMachineActive(true);
    // The page is saved under a number, not its name, so the enum's values are part of the save
    // format: renumbering them would attach old saves to other pages.
    EXPECT_THAT(Story().CapturePayload(), testing::HasSubstr(R"("StoryPanelStatus":[{"key":1,"value":true}])"));

    Restart();
    EXPECT_TRUE(Story().IsPanelSeen(Type::StoryPanel_1));
    EXPECT_TRUE(Story().IsEndGameMachineActive());
    // Nothing shows at start-up, due or not.
    Run(1.f);
    EXPECT_EQ(Active(), Type::None);

    Story().ResetEntity();
    EXPECT_FALSE(Story().IsPanelSeen(Type::StoryPanel_1));
    EXPECT_FALSE(Story().IsEndGameMachineActive());
    LogCapture log;
    // Text that is not JSON must leave the list empty, and must not throw out of the call.
    Story().RestoreStateFromJson("not json");
    EXPECT_EQ(Story().ProgressData().StoryPanelStatus.size(), 0u);
}

// Larger text must be larger as drawn, not shrunk back to fit a page that kept its size, and still fit: on every page
// and in every offered language the page's text is drawn bigger with the option than without, and nothing on the
// screen runs past its box.
TEST_F(StoryTest, WithLargerTextEveryPageIsDrawnLargerInEveryLanguageAndStillFits) {
    // Counting through the enum relies on the ten pages having consecutive values.
    for (int page = static_cast<int>(Type::StoryPanel_1); page <= static_cast<int>(Type::StoryPanel_10); ++page) {
        const auto type = static_cast<Type>(page);
        Await(Story().ShowStoryPanel(type));
        ASSERT_TRUE(RunUntilStep(PageStep::WaitingToBegin)) << EnumName(type);
        // The text starts only after this press, so the page is begun and given a frame before it
        // is measured.
        UiClick();
        Step();
        ExpectLargerTextGrowsAndFits(Story().ActivePanel()->Object(), EnumName(type));
        // Closed directly instead of being read through, with two frames before the next page is
        // shown.
        Story().DisposeStoryPanel(type);
        Step(2);
    }
}

TEST_F(StoryTest, APageTakesAPressToBeginOnlyAfterItsDelayAndAnEarlyPressNeverSkips) {
    Await(Story().ShowStoryPanel(Type::StoryPanel_9));
    // The page goes through Shown, WaitingToBegin, Typing, Skippable and Complete, and a press is
    // made in each. Those in Shown and Typing change nothing; the other three each move it on by
    // one, the last closing it.
    ASSERT_TRUE(RunUntilStep(PageStep::Shown));
    UiClick();
    EXPECT_EQ(Story().ActivePanel()->CurrentStep(), PageStep::Shown) << "a press in the first half second is ignored";
    ASSERT_TRUE(RunUntilStep(PageStep::WaitingToBegin));
    UiClick();
    EXPECT_EQ(Story().ActivePanel()->CurrentStep(), PageStep::Typing);
    Run(0.5f);
    UiClick();
    EXPECT_EQ(Story().ActivePanel()->CurrentStep(), PageStep::Typing) << "too early to skip";
    ASSERT_TRUE(RunUntilStep(PageStep::Skippable));
    UiClick();
    EXPECT_EQ(Story().ActivePanel()->CurrentStep(), PageStep::Complete)
        << "the skip shows the rest, and does not close";
    UiClick();
    EXPECT_EQ(Active(), Type::None);
    EXPECT_TRUE(Story().IsPanelSeen(Type::StoryPanel_9));
}

// A text that finishes typing by itself: before the skip is armed, and after it, when the armed skip and the close
// both hear the same press. Either way one press closes the page.
TEST_F(StoryTest, AFullyTypedPageClosesOnOnePressWhetherOrNotTheSkipWasArmed) {
    // With 1000 the text is complete long before the delay is over; with 0 the skip is armed while
    // the text is still being typed.
    for (const float skipDelay : {1000.f, 0.f}) {
        SCOPED_TRACE(skipDelay);
        Await(Story().ShowStoryPanel(Type::StoryPanel_10));
        ASSERT_TRUE(RunUntilStep(PageStep::WaitingToBegin));
        // Set while the page still waits for its first press, so the new delay is in place when
        // typing begins.
        Story().ActivePanel()->AllowedSkipTimeDelay = skipDelay;
        UiClick();
        ASSERT_TRUE(RunUntilStep(PageStep::Complete));
        ASSERT_TRUE(Story().ActivePanel()->IsTextShown());
        UiClick();
        EXPECT_EQ(Active(), Type::None);
        // Page 10 now counts as read and the state has moved, so both are put back for the second
        // round.
        Story().ResetEntity();
        StateManager::Instance().ChangeState<GameMainState>();
    }
}

TEST_F(StoryTest, TheListenerSaysOnceWhenTheStoryEndsAndTheEndingsAndCreditsStayInIt) {
    StoryPanelListener& listener = Scene::Current().Root().AddChild("Listener").Add<StoryPanelListener>();
    int entered = 0;
    int exited = 0;
    listener.Listen(listener.OnEnteredStory, [&entered] { ++entered; });
    listener.Listen(listener.OnExitedStory, [&exited] { ++exited; });
    StateManager& states = StateManager::Instance();
    const auto counts = [&] { return std::pair{entered, exited}; };

    // Entering is counted on each request, so two give 2. Leaving is told only when the story was
    // on, so the second GameMainState keeps the exit count at 1.
    states.ChangeState<StoryState>();
    states.ChangeState<StoryState>();
    EXPECT_EQ(counts(), std::pair(2, 0));
    states.ChangeState<GameMainState>();
    EXPECT_EQ(counts(), std::pair(2, 1));
    states.ChangeState<GameMainState>();
    EXPECT_EQ(counts(), std::pair(2, 1)) << "leaving twice says nothing more";

    // The finale's screens are not what is tested here.
    LogCapture finale;
    states.ChangeState(std::make_shared<EndGameMachineState>());
    // The pointer type is spelled out because the list needs one common element type. The loop
    // variable is a copy, since the list's elements are const and could not be moved from.
    for (std::shared_ptr<IVelmState> state : {std::shared_ptr<IVelmState>(std::make_shared<BadEndingState>()),
                                              std::shared_ptr<IVelmState>(std::make_shared<CreditsState>())})
        states.ChangeState(std::move(state));
    // Three states in a row add a single entry, from 2 to 3, and no exit; only MenuState ends the
    // story.
    EXPECT_EQ(counts(), std::pair(3, 1));
    states.ChangeState<MenuState>();
    EXPECT_EQ(counts(), std::pair(3, 2));
}

} // namespace
} // namespace velmora

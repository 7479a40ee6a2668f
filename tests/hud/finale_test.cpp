/*
 * Plays the end of the game through the real states, input actions and frame steps: the machine's
 * choice, both ending pages, the credits, and quitting at points along the way. FinaleTest starts
 * from a prepared save, and its helpers chain the steps: OpenMachine waits for the machine,
 * ReadThrough waits until a text may close and clicks it, and Answer presses a button and reads
 * what follows. The order counts, since the buttons do not answer while a text is up. The two
 * fixtures at the end try the text panel and the closing screen alone on a bare canvas.
 */
#include "core/camera/camera_manager.hpp"
#include "core/camera/post_process_controller.hpp"
#include "core/input/input_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/states/game_states.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/finale/credits_handler.hpp"
#include "hud/finale/end_game_machine_manager.hpp"
#include "hud/finale/end_game_story_panel.hpp"
#include "hud/finale/ending_anim_panel.hpp"
#include "hud/story/story_manager.hpp"
#include "hud/tutorial/tutorial_panels.hpp"
#include "progression/achievements/achievements_manager.hpp"
#include "progression/reboot/reboot_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

// Gives null while nothing of the type is in the scene, which lets the tests poll it until a
// screen has arrived. The pointer belongs to the scene, so look it up again after a change of
// state.
template <class T>
T* FindInScene() {
    return Scene::Current().Root().GetInChildren<T>();
}

// Raises OnPerformed directly, without a press or a release. Code that listens to OnStarted or
// OnCanceled hears nothing of it, so the credits test raises those itself.
void Click(InputAction& action) {
    action.OnPerformed(InputContext{InputDevice::Mouse, {1.f, 0.f}, {}});
}

void GameplayClick() {
    Click(InputManager::Instance().GetGameInput().Gameplay.Click);
}

bool TruthUnlocked() {
    return AchievementsManager::Instance().IsAchievementUnlocked(EndGameMachineManager::kEndingAchievementId);
}

// The late save with the end-game node bought, on the floor, with every state entered counted by its name.
class FinaleTest : public GameTest {
protected:
    FinaleTest() {
        // The save has to be chosen before Start, which launches the game with it.
        UseSave("finale");
        Start();
    }

    void Start() {
        Launch();
        PopupManager::Instance().CloseActivePopup();
        StateManager::Instance().ChangeState<GameMainState>();
        // Subscribed after the change to GameMainState, so that first entry is not counted. After
        // a relaunch the assignment puts a subscription to the current manager in place of the old
        // one.
        _entered = StateManager::Instance().OnStateChanged.Subscribe(
            [this](IVelmState&) { Entered.push_back(StateManager::Instance().GetCurrentStateName()); });
    }
    // Expects the caller to have called Quit first. Without a new UseSave it goes on from what the
    // last game left behind.
    void Restart() {
        Entered.clear();
        Start();
    }

    int TimesEntered(std::string_view name) const { return static_cast<int>(std::ranges::count(Entered, name)); }

    EndGameMachineManager& OpenMachine() {
        // The change of state does not bring the machine at once, so its arrival is polled for up
        // to two seconds.
        StateManager::Instance().ChangeState<EndGameMachineState>();
        if (!RunUntil([] { return FindInScene<EndGameMachineManager>() != nullptr; }, 2.f))
            throw std::runtime_error("The machine never arrived");
        return *FindInScene<EndGameMachineManager>();
    }
    // Clicks through a panel of the machine's until it closes.
    void ReadThrough(EndGameStoryPanel& panel) {
        // Waiting for this flag matters: a click while the letters still appear would show the
        // text whole instead of closing it. A failed ASSERT leaves only this helper, and the test
        // itself goes on.
        ASSERT_TRUE(RunUntil([&panel] { return panel.IsWaitingToClose(); }, 20.f));
        GameplayClick();
        ASSERT_FALSE(panel.IsShown());
    }
    // Waits for the machine's first word and reads it through, as the player does before choosing.
    void ReadIntro(const EndGameMachineParts& parts) {
        ASSERT_TRUE(RunUntil([&parts] { return parts.MachineIntroPanel->IsShown(); }, 5.f));
        ReadThrough(*parts.MachineIntroPanel);
    }
    // Presses a button and reads through the text that it brings.
    void Answer(EndGameMachineButton& button, EndGameStoryPanel& text) {
        Press(button);
        // Gives the text time to come up before ReadThrough begins to wait on it.
        Step(20);
        ReadThrough(text);
    }
    // As the cursor presses and releases on a button.
    static void Press(EndGameMachineButton& button) {
        // A button that cannot be used gets no events at all, so pressing it here changes nothing.
        if (!button.IsInteractable())
            return;
        // The order of a real click. The walk-away has acted by the second call, the spin acts on
        // the third.
        button.OnClickStarted();
        button.OnClicked();
        button.OnClickReleased();
    }

    std::vector<std::string> Entered;

private:
    Subscription _entered;
};

TEST_F(FinaleTest, TheButtonsAnswerOnlyBetweenTheTextsAndASecondWalkAwayLeadsToTheGoodEnding) {
    EndGameMachineManager& machine = OpenMachine();
    const EndGameMachineParts& parts = machine.Parts();
    // The first words come between 3.9 and 4.9 seconds after the machine: absent at the end of
    // this run, shown within the next second.
    Run(3.9f);
    EXPECT_FALSE(parts.SpinButton->IsInteractable());
    EXPECT_FALSE(parts.MachineIntroPanel->IsShown());
    ASSERT_TRUE(RunUntil([&] { return parts.MachineIntroPanel->IsShown(); }, 1.f));
    Press(*parts.SpinButton);
    EXPECT_FALSE(machine.IsDecisionMade()) << "the spin answered while Otis spoke";
    ReadThrough(*parts.MachineIntroPanel);
    EXPECT_TRUE(parts.SpinButton->IsInteractable());
    EXPECT_TRUE(parts.WalkAwayButton->IsInteractable());

    // The press does it, and leaves nothing for the release to do.
    parts.WalkAwayButton->OnClickStarted();
    parts.WalkAwayButton->OnClicked();
    EXPECT_EQ(machine.WalkAwayTryCount(), 1);
    parts.WalkAwayButton->OnClickReleased();
    // The first-try text is already on its way, so this press must not turn the walk-away into a
    // spin.
    Press(*parts.SpinButton);
    EXPECT_EQ(machine.WalkAwayTryCount(), 1);
    Step(20);
    EXPECT_TRUE(parts.GoodEndingFirstTryPanel->IsShown());
    EXPECT_FALSE(parts.SpinButton->IsInteractable());
    ReadThrough(*parts.GoodEndingFirstTryPanel);
    // A first walk-away does not settle anything: the buttons come back for a second choice.
    EXPECT_FALSE(machine.IsDecisionMade());

    Press(*parts.WalkAwayButton);
    Step(20);
    EXPECT_FALSE(parts.GoodEndingFirstTryPanel->IsShown()) << "the first-try text came back";
    EXPECT_TRUE(parts.GoodEndingPriorPanel->IsShown());
    ReadThrough(*parts.GoodEndingPriorPanel);
    // TV, delay, eyes: the good ending begins 3.5 s after the last text closed, and earns the trophy with it.
    Run(3.3f);
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<EndGameMachineState>());
    EXPECT_FALSE(TruthUnlocked());
    // By now the television picture is fully closed, though the state has not changed yet.
    EXPECT_FLOAT_EQ(parts.TvClose->ClipUvUp(), 0.f);
    ASSERT_TRUE(RunUntil([] { return StateManager::Instance().IsCurrentState<GoodEndingState>(); }, 0.5f));
    EXPECT_TRUE(TruthUnlocked());
}

TEST_F(FinaleTest, TheReelsOpenOnFacesOfTheirOwn) {
    const EndGameMachineParts& parts = OpenMachine().Parts();
    EXPECT_NE(parts.Reels[0]->MainSymbol(), parts.Reels[1]->MainSymbol());
    EXPECT_NE(parts.Reels[1]->MainSymbol(), parts.Reels[2]->MainSymbol());
    // The third pair needs its own check: faces 1, 2, 1 would pass the two above.
    EXPECT_NE(parts.Reels[0]->MainSymbol(), parts.Reels[2]->MainSymbol());
}

TEST_F(FinaleTest, SpinningActsOnTheReleaseAndAlwaysLandsOnTheSameThreeEvenAfterAWalkAway) {
    for (const bool walkFirst : {false, true}) {
        SCOPED_TRACE(walkFirst ? "after a walk-away" : "at once");
        // Opened anew in each round; the references below belong to this round's machine.
        EndGameMachineManager& machine = OpenMachine();
        const EndGameMachineParts& parts = machine.Parts();
        ReadIntro(parts);
        if (walkFirst)
            Answer(*parts.WalkAwayButton, *parts.GoodEndingFirstTryPanel);
        std::array<int, 3> appeared{};
        // Declared after the counts, so the subscriptions go before the array they write to.
        std::vector<Subscription> heard;
        for (std::size_t index = 0; index < 3; ++index)
            heard.push_back(parts.Reels[index]->OnSymbolAppear.Subscribe([&appeared, index] { ++appeared[index]; }));

        parts.SpinButton->OnClickStarted();
        parts.SpinButton->OnClicked();
        EXPECT_FALSE(machine.IsDecisionMade()) << "the spin acted on the press";
        parts.SpinButton->OnClickReleased();
        EXPECT_TRUE(machine.IsDecisionMade());
        EXPECT_TRUE(parts.Reels[0]->IsSpinning());
        Step(20);
        ASSERT_TRUE(parts.BadEndingPriorPanel->IsShown());
        // A second more with the text still open, to show that time alone does not stop the reels.
        Run(1.f);
        EXPECT_TRUE(parts.Reels[2]->IsSpinning()) << "the reels spin until the text is closed";
        ReadThrough(*parts.BadEndingPriorPanel);

        // Counted from the closing of the text; all three reels have to stand still by then.
        Run(2.45f);
        for (std::size_t index = 0; index < 3; ++index) {
            EXPECT_FALSE(parts.Reels[index]->IsSpinning());
            EXPECT_EQ(parts.Reels[index]->MainSymbol(), machine.SymbolsToShow[index]);
            // The event marks the face a reel lands on. One raised for each face that passes would
            // count far higher than 1.
            EXPECT_EQ(appeared[index], 1) << "reel " << index;
        }
        // The lids shut over five seconds, the trophy comes as they close, the page a second later.
        EXPECT_FALSE(TruthUnlocked() && !walkFirst);
        ASSERT_TRUE(RunUntil([] { return StateManager::Instance().IsCurrentState<BadEndingState>(); }, 4.f));
        EXPECT_TRUE(TruthUnlocked());
        // Back to the floor in the same game. The trophy stays earned, which is why its absence
        // above is tested in the first round alone.
        StateManager::Instance().ChangeState<GameMainState>();
        Step(3);
    }
}

TEST_F(FinaleTest, BothEndingsFollowEvenWithoutTheEyeShutEffect) {
    for (const bool good : {false, true}) {
        SCOPED_TRACE(good ? "good" : "bad");
        if (PostProcessController* eyes = CameraManager::Instance().GetPostProcessController(PostProcessType::EyeShut))
            eyes->Object().Destroy();
        // The effect is gone from the camera manager only after frames have passed, and the next
        // line makes sure of it before the machine opens.
        Step(2);
        ASSERT_EQ(CameraManager::Instance().GetPostProcessController(PostProcessType::EyeShut), nullptr);
        EndGameMachineManager& machine = OpenMachine();
        const EndGameMachineParts& parts = machine.Parts();
        ReadIntro(parts);
        // The good ending takes two walk-aways, each with a text of its own; the bad one takes a
        // single spin.
        if (good) {
            Answer(*parts.WalkAwayButton, *parts.GoodEndingFirstTryPanel);
            Answer(*parts.WalkAwayButton, *parts.GoodEndingPriorPanel);
        } else {
            Answer(*parts.SpinButton, *parts.BadEndingPriorPanel);
        }
        // The endings wait on the eyes in normal play. Without the effect the machine still has to
        // move on, here within ten seconds.
        EXPECT_TRUE(RunUntil(
            [good] {
                const StateManager& states = StateManager::Instance();
                return good ? states.IsCurrentState<GoodEndingState>() : states.IsCurrentState<BadEndingState>();
            },
            10.f))
            << "the machine's screen held for good";
        EXPECT_TRUE(TruthUnlocked());
        StateManager::Instance().ChangeState<GameMainState>();
        Step(3);
        Quit();
        // The trophy was earned in this round, so the prepared save is chosen again before the
        // restart.
        UseSave("finale");
        Restart();
    }
}

TEST_F(FinaleTest, EachEndingPageEntersTheCreditsOnceAndALeftPageNever) {
    for (const bool good : {false, true}) {
        SCOPED_TRACE(good ? "good" : "bad");
        // Cleared so that the count of credits entries below belongs to this round alone.
        Entered.clear();
        if (good)
            StateManager::Instance().ChangeState<GoodEndingState>();
        else
            StateManager::Instance().ChangeState<BadEndingState>();
        ASSERT_TRUE(RunUntil([] { return FindInScene<EndingAnimPanel>() != nullptr; }, 2.f));
        int finished = 0;
        const Subscription heard =
            FindInScene<EndingAnimPanel>()->OnPanelFinished.Subscribe([&finished] { ++finished; });
        ASSERT_TRUE(RunUntil([] { return StateManager::Instance().IsCurrentState<CreditsState>(); }, 20.f));
        // Eight seconds more in the credits, to catch a page that would enter them a second time.
        Run(8.f);
        EXPECT_EQ(TimesEntered("CreditsState"), 1);
        EXPECT_EQ(finished, 1);
        StateManager::Instance().ChangeState<GameMainState>();
        Step(3);
    }

    // Left before its time, as a restart or another screen would, the page pulls nobody back to the credits.
    Entered.clear();
    StateManager::Instance().ChangeState<BadEndingState>();
    Run(1.f);
    StateManager::Instance().ChangeState<GameMainState>();
    // Longer than the page needs to be left well behind: a timer still running from it would show
    // up as an entry to the credits.
    Run(10.f);
    EXPECT_EQ(TimesEntered("CreditsState"), 0);
}

TEST_F(FinaleTest, TheCreditsEndOnceWhenTheRollAndAHoldBothFinish) {
    StateManager::Instance().ChangeState<CreditsState>();
    ASSERT_TRUE(RunUntil([] { return FindInScene<CreditsHandler>() != nullptr; }, 2.f));
    CreditsHandler& credits = *FindInScene<CreditsHandler>();
    // The position runs downwards: 1 is the start of the roll, and it falls as the text moves.
    EXPECT_FLOAT_EQ(credits.NormalizedPosition(), 1.f);
    EXPECT_FALSE(credits.SkipIndicator()->View().Object().IsActiveSelf());
    int ended = 0;
    const Subscription heard = credits.OnCreditsEnded.Subscribe([&ended] { ++ended; });
    // The credits listen to the UI click, not to the gameplay click that closes the machine's
    // texts.
    InputAction& click = InputManager::Instance().GetGameInput().UI.Click;
    const InputContext press{InputDevice::Mouse, {1.f, 0.f}, {}};

    // A hold let go short of its time empties the ring and the roll goes on.
    click.OnStarted(press);
    // Just short of the hold's length, which lies between this 1.9 and the 2.1 seconds used
    // further down.
    Run(1.9f);
    EXPECT_TRUE(credits.SkipIndicator()->View().Object().IsActiveSelf());
    click.OnCanceled(press);
    EXPECT_FLOAT_EQ(credits.SkipIndicator()->Data().FillValue, 0.f);
    EXPECT_FALSE(credits.SkipIndicator()->View().Object().IsActiveSelf());
    EXPECT_TRUE(credits.IsScrolling());
    EXPECT_LT(credits.NormalizedPosition(), 1.f);

    // The roll reaches its end while a hold is under way, and the hold then finishes too.
    credits.ScrollSpeed = 1000.f;
    click.OnStarted(press);
    Step(2);
    EXPECT_TRUE(credits.HasEnded());
    Run(2.1f);
    // Both the roll and the hold have finished by now, yet the end is announced once.
    EXPECT_EQ(ended, 1);
    ASSERT_TRUE(RunUntil([] { return StateManager::Instance().IsCurrentState<MenuState>(); }, 3.f));
    // Waits on in the menu, so that a second change to it would be counted.
    Run(4.f);
    EXPECT_EQ(TimesEntered("MenuState"), 1);
    EXPECT_EQ(TimesEntered("CreditsState"), 1);
}

TEST_F(FinaleTest, QuittingAnywhereInTheFinaleKeepsTheSaveAndTheMachineCanBeReachedAgain) {
    const auto throughIntro = [this] {
        EndGameMachineManager& machine = OpenMachine();
        ASSERT_TRUE(RunUntil([&] { return machine.Parts().MachineIntroPanel->IsShown(); }, 5.f));
        ReadThrough(*machine.Parts().MachineIntroPanel);
    };
    // Looks the machine up at each call, because every opening may bring another one. The lambda
    // returns its own copy of the parts, whose buttons and panels are still those in the scene.
    const auto parts = [] { return FindInScene<EndGameMachineManager>()->Parts(); };
    // Holds the two lambdas by value, so it can be stored in the table below and called later.
    const auto spun = [throughIntro, parts] {
        throughIntro();
        Press(*parts().SpinButton);
    };
    const auto closedBadText = [this, spun, parts] {
        spun();
        Step(20);
        ReadThrough(*parts().BadEndingPriorPanel);
    };
    // Where the player quits, and whether the trophy was earned by then.
    struct Moment {
        std::string_view Name;
        std::function<void()> Reach;
        // False for the credits as well: that case enters them directly, without the ending that
        // earns the trophy.
        bool Truth;
    };
    const Moment moments[] = {
        {"the machine speaking", [this] { OpenMachine(), Run(5.f); }, false},
        {"choosing", throughIntro, false},
        {"after the first walk-away",
         [this, throughIntro, parts] {
             throughIntro();
             Press(*parts().WalkAwayButton);
             Run(1.f);
         },
         false},
        {"the reels spinning", [this, spun] { spun(), Run(1.f); }, false},
        {"the eyes shutting", [this, closedBadText] { closedBadText(), Run(3.f); }, false},
        {"the ending page",
         [this, closedBadText] {
             closedBadText();
             ASSERT_TRUE(RunUntil([] { return StateManager::Instance().IsCurrentState<BadEndingState>(); }));
         },
         true},
        {"the credits",
         [this] {
             StateManager::Instance().ChangeState<CreditsState>();
             Run(3.f);
         },
         false},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.Name);
        moment.Reach();
        // Read before Quit, then compared twice: with the table, and with what the relaunched game
        // reports.
        const bool truth = TruthUnlocked();
        EXPECT_EQ(truth, moment.Truth);
        Quit();
        // No UseSave here, so the relaunch shows what quitting at this moment has kept.
        Restart();
        EXPECT_EQ(TruthUnlocked(), truth);
        EXPECT_EQ(RebootManager::Instance().GetUnlockedPrestigeSkillIDs().size(), 9u);
        EXPECT_TRUE(StoryManager::Instance().IsEndGameMachineActive());
        // The effect may be missing, and then there is nothing to compare.
        if (PostProcessController* eyes =
                CameraManager::Instance().GetPostProcessController(PostProcessType::EyeShut)) {
            EXPECT_FLOAT_EQ(eyes->GetWeight(), 0.f) << "the eyes came back shut";
        }
        // Walk-aways are not carried over a restart: after quitting past the first one, the count
        // starts again from 0.
        EXPECT_EQ(OpenMachine().WalkAwayTryCount(), 0);
        StateManager::Instance().ChangeState<GameMainState>();
        Step(3);
        Quit();
        // The next moment starts from the prepared save and not from what this round has changed.
        UseSave("finale");
        Restart();
    }
}

// A text of the machine's, alone on a canvas.
class EndGameStoryPanelTest : public GameTest {
protected:
    EndGameStoryPanelTest() {
        // There is no launch in this fixture, so the input that the clicks go through has to be
        // set up by hand.
        InputManager::Instance().Initialize();
        ui::Canvas& canvas = ui::Canvas::Create("Finale");
        ui::Label& label = ui::AddText(canvas, "");
        label.GetBox().Place(ui::kCenter, {}, {900.f, 200.f});
        Label = &label;
        Typewriter = &label.Object().Add<TutorialTypewriter>(label, 20.f);
        Panel = &canvas.Object().Add<EndGameStoryPanel>();
        // All three events write to one list, which lets the tests check their order as well as
        // their number.
        Panel->Listen(Panel->Effects.PanelHide, [this] { Heard.push_back("hide"); });
        Panel->Listen(Panel->OnStoryClosed, [this] { Heard.push_back("closed"); });
        Panel->Listen(Panel->Effects.TextSkipped, [this] { Heard.push_back("skipped"); });
    }

    // The canvas's objects own these three; the fixture just points at them. Each test sets the
    // text first and then calls Initialize on the panel.
    ui::Label* Label = nullptr;
    TutorialTypewriter* Typewriter = nullptr;
    EndGameStoryPanel* Panel = nullptr;
    std::vector<std::string> Heard;
};

TEST_F(EndGameStoryPanelTest, AShortTextClosesOnThePressAfterItAndALongOneIsFirstShownWhole) {
    // Ten letters at twenty a second: done before a skip is allowed.
    Label->SetText("Last call.");
    Panel->Initialize();
    EXPECT_FALSE(Panel->IsShown());
    Panel->Show();
    Run(0.1f);
    EXPECT_FALSE(Panel->IsShown());
    // Ten letters take half a second, so the text is whole by now even with the short delay before
    // it appears.
    Run(1.f);
    ASSERT_TRUE(Panel->IsTextShown());
    Run(1.f);
    GameplayClick();
    EXPECT_THAT(Heard, testing::ElementsAre("hide", "closed")) << "hidden before its owner hears of it";
    EXPECT_FALSE(Panel->IsShown());
    // A press on a closed panel adds no event, so the list stays at two.
    GameplayClick();
    EXPECT_EQ(Heard.size(), 2u);
}

TEST_F(EndGameStoryPanelTest, ALongTextIgnoresEarlyPressesThenShowsWholeAndClosesOnTheNext) {
    // 200 letters at twenty a second take ten seconds, so the text is still being typed at both of
    // the presses that follow.
    Label->SetText(std::string(200, 'o'));
    Panel->Initialize();
    Panel->Show();
    Run(1.f);
    GameplayClick();
    EXPECT_FALSE(Panel->IsTextShown()) << "skipped before it was allowed";
    Run(1.f);
    GameplayClick();
    EXPECT_TRUE(Panel->IsTextShown());
    EXPECT_TRUE(Panel->IsShown()) << "the press that skips also closed it";
    GameplayClick();
    // The early press at one second left no trace, and the skip is announced before the panel
    // hides.
    EXPECT_THAT(Heard, testing::ElementsAre("skipped", "hide", "closed"));
}

class TvCloseTest : public GameTest {};

TEST_F(TvCloseTest, BothEdgesShareEveryStepAndShutAtZero) {
    ui::Canvas& canvas = ui::Canvas::Create("Tv");
    ui::Box& screen = ui::AddBox(canvas, "Screen");
    screen.Place(ui::kCenter, {}, {400.f, 300.f});
    TvCloseHandler& tv = canvas.Object().Add<TvCloseHandler>(screen);
    bool shut = false;
    tv.Show([&shut] { shut = true; });
    int steps = 0;
    // The limit turns an effect that never finishes into a failed test instead of an endless loop.
    while (!shut && steps < 100) {
        Step();
        ++steps;
        // Compared exactly, without a tolerance: both edges have to hold the same value on each
        // frame.
        EXPECT_EQ(tv.ClipUvUp(), tv.ClipUvDown());
    }
    EXPECT_TRUE(shut);
    EXPECT_FLOAT_EQ(tv.ClipUvUp(), 0.f);
    EXPECT_FLOAT_EQ(screen.Size().y, 0.f);
    EXPECT_GT(steps, 10) << "closed in a blink rather than over half a second";
}

} // namespace
} // namespace velmora

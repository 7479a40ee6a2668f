/*
 * Drives each game state through the real StateManager and checks what entering and leaving it
 * does to input, HUD, hover, camera, popups and panels. The fixture reads and writes five switches
 * as one value, and a table compares that value after each enter and each exit. Tests then follow
 * single states over several updates: a tutorial waiting for the cursor, a menu waiting for its
 * popups, panels that load later than the state is entered. The managers are singletons shared by
 * fixture, states and tests, so the order of Write, ChangeState, Step and Leave decides what a
 * check proves.
 */
#include "characters/cursor/cursor_behavior.hpp"
#include "core/camera/camera_manager.hpp"
#include "core/input/input_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/states/game_states.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "engine/assets/assets.hpp"
#include "floor/workshop/workshop_hub_panel.hpp"
#include "hud/finale/end_game_machine_manager.hpp"
#include "hud/root/hud_manager.hpp"
#include "menus/difficulty/game_mode_selection_popup.hpp"
#include "menus/main_menu/main_menu_popup.hpp"
#include "progression/reboot/reboot_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

// The switches that states flip, as one value to compare.
struct Switches {
    // The defaults are the everything-on value: Switches{} serves as kOn, and {.Pan = false, .Zoom
    // = true} leaves the other three on.
    bool Input = true;
    HudState Hud = HudState::Normal;
    bool Hover = true;
    bool Pan = true;
    bool Zoom = true;

    bool operator==(const Switches&) const = default;
    // GoogleTest prints both sides of a failed EXPECT_EQ with this operator, so a failing row
    // names the switch that differs.
    friend std::ostream& operator<<(std::ostream& out, const Switches& s) {
        return out << "input " << s.Input << ", hud " << static_cast<int>(s.Hud) << ", hover " << s.Hover << ", pan "
                   << s.Pan << ", zoom " << s.Zoom;
    }
};

// A state that changes nothing, to leave the others for.
class StillState : public IVelmState {
public:
    // Exit is left as the interface has it, so both entering and leaving this state keep the
    // switches as they were.
    void Enter() override {}
};

class GameStatesTest : public GameTest {
protected:
    // Read and Write dereference the pan and zoom handler and the hover presenter without a null
    // check, so both have to exist before a test body runs.
    GameStatesTest() {
        CameraManager::Instance();
        CursorBehavior::Instance().Initialize();
    }

    static Switches Read() {
        const VcamPanZoomHandler& camera = *VcamPanZoomHandler::Instance();
        // The values are matched to the fields by position, so this order has to follow the
        // declaration order in Switches.
        return {InputManager::Instance().GetGameInput().Gameplay.IsEnabled(), HudManager::Instance().CurrentState(),
                CursorBehavior::Instance().GetHoverPresenter()->IsActive(), camera.EnablePan, camera.EnableZoom};
    }

    static void Write(const Switches& switches) {
        InputManager::Instance().SetGameInputEnabled(switches.Input);
        HudManager& hud = HudManager::Instance();
        // The lock has to come off before the change below: a state such as the workshop holds the
        // HUD, and a change asked for during that time has no effect.
        hud.SetLockMechanism(false);
        hud.ChangeHudState(switches.Hud);
        CursorBehavior::Instance().GetHoverPresenter()->SetActiveness(switches.Hover);
        VcamPanZoomHandler& camera = *VcamPanZoomHandler::Instance();
        camera.EnablePan = switches.Pan;
        camera.EnableZoom = switches.Zoom;
    }

    // Goes through an ordinary change of state, so the Exit of the current state runs before the
    // call returns.
    static void Leave() { StateManager::Instance().ChangeState(std::make_shared<StillState>()); }
};

// Every state is entered with everything on and left with everything off, so that what it leaves alone shows too.
TEST_F(GameStatesTest, EachStateSwitchesInputHudHoverAndCameraOnEnterAndExit) {
    constexpr Switches kOn{};
    constexpr Switches kOff{false, HudState::Disable, false, false, false};
    // The state is entered through a function because ChangeState takes the state's type as a
    // template argument, which a table can't hold as a value.
    struct Case {
        std::string_view name;
        std::function<void(StateManager&)> enter;
        Switches afterEnter;
        Switches afterExit;
    };
    // Read afterEnter against kOn and afterExit against kOff: a value that differs was changed by
    // the state. The workshop, for example, enters with pan still true and leaves with pan still
    // false, so it doesn't touch panning, while hover goes to false and comes back as true. A
    // value that equals its baseline was left alone or set to the same.
    const Case cases[] = {
        {"Menu",
         [](StateManager& s) { s.ChangeState<MenuState>(); },
         {false, HudState::Normal, true, true, true},
         kOff},
        {"GameMain", [](StateManager& s) { s.ChangeState<GameMainState>(); }, kOn, kOff},
        {"Tutorial",
         [](StateManager& s) { s.ChangeState<TutorialState>(); },
         {false, HudState::Disable, false, false, false},
         // Back to the HUD it found, and the camera on whatever it was.
         {true, HudState::Normal, true, true, true}},
        {"Story", [](StateManager& s) { s.ChangeState<StoryState>(); }, kOff, kOn},
        {"MuckoMachine",
         [](StateManager& s) { s.ChangeState<MuckoMachineState>(); },
         {true, HudState::Disable, false, false, false},
         {false, HudState::Normal, true, true, true}},
        {"Workshop",
         [](StateManager& s) { s.ChangeState<WorkshopState>(); },
         {true, HudState::Disable, false, true, true},
         {false, HudState::Normal, true, false, false}},
        {"Reboot",
         [](StateManager& s) { s.ChangeState<RebootState>(); },
         {true, HudState::Disable, false, true, true},
         {false, HudState::Normal, true, false, false}},
        {"EndGameMachine",
         [](StateManager& s) { s.ChangeState<EndGameMachineState>(); },
         {true, HudState::Disable, false, false, false},
         {false, HudState::Normal, true, true, true}},
        {"GoodEnding",
         [](StateManager& s) { s.ChangeState<GoodEndingState>(); },
         kOff,
         {false, HudState::Normal, true, true, true}},
        {"BadEnding",
         [](StateManager& s) { s.ChangeState<BadEndingState>(); },
         kOff,
         {false, HudState::Normal, true, true, true}},
        {"Credits",
         [](StateManager& s) { s.ChangeState<CreditsState>(); },
         {false, HudState::Disable, false, true, true},
         {false, HudState::Normal, true, false, false}},
        {"DataReset",
         [](StateManager& s) { s.ChangeState<DataResetState>(); },
         {false, HudState::Normal, true, true, true},
         {false, HudState::Disable, true, false, false}},
    };
    StateManager& states = StateManager::Instance();
    for (const Case& c : cases) {
        // With a StillState in charge, the change made by enter below runs no other state's Exit,
        // which could flip switches after Write has set them.
        Leave();
        Write(kOn);
        c.enter(states);
        // A state may finish its work after Enter has returned; the tutorial, for one, waits for
        // the cursor's hover presenter. The switches are therefore read after two updates.
        Step(2);
        EXPECT_EQ(Read(), c.afterEnter) << c.name << " entered";
        // This also overwrites what the state itself had set. An Exit that gives back remembered
        // values must still return those from the entry: the MuckoMachine found pan and zoom on,
        // so they come back as true in spite of the false written here.
        Write(kOff);
        Leave();
        EXPECT_EQ(Read(), c.afterExit) << c.name << " left";
    }
}

TEST_F(GameStatesTest, TheMuckoMachineGivesBackTheCameraAsItFoundItAndTheTutorialTurnsItAllOn) {
    LogCapture log;
    StateManager& states = StateManager::Instance();
    // Two different values, so that an exit which swapped them, or set both alike, would show.
    Write({.Pan = false, .Zoom = true});
    states.ChangeState<MuckoMachineState>();
    Leave();
    EXPECT_FALSE(Read().Pan);
    EXPECT_TRUE(Read().Zoom);
    EXPECT_FALSE(log.Contains("No panel of type")) << "its lesson was never shown, so there was nothing to close";

    // Both are off on entry, so finding them on afterwards means that the tutorial turned them on
    // and didn't restore what it found.
    Write({.Pan = false, .Zoom = false});
    states.ChangeState<TutorialState>();
    Leave();
    EXPECT_TRUE(Read().Pan);
    EXPECT_TRUE(Read().Zoom);
}

using TutorialStateTest = GameTest;

// Built on the plain GameTest and not on GameStatesTest, whose constructor would already have
// initialized the cursor. Without the hover presenter the state is entered but waits.
TEST_F(TutorialStateTest, TakesOverOnlyOnceTheCursorHasItsHoverCircle) {
    HudManager::Instance().ChangeHudState(HudState::Normal);
    InputManager::Instance().SetGameInputEnabled(true);
    StateManager::Instance().ChangeState<TutorialState>();
    // Several updates pass and the HUD and the gameplay input stay as they were: the tutorial is
    // the current state but has taken nothing over yet.
    Step(3);
    GameInput& input = InputManager::Instance().GetGameInput();
    EXPECT_EQ(HudManager::Instance().CurrentState(), HudState::Normal);
    EXPECT_TRUE(input.Gameplay.IsEnabled());

    CursorBehavior::Instance().Initialize();
    // One update after the cursor is ready is enough for the whole takeover, which swaps the
    // gameplay input for the tutorial's.
    Step();
    EXPECT_EQ(HudManager::Instance().CurrentState(), HudState::Disable);
    EXPECT_FALSE(input.Gameplay.IsEnabled());
    EXPECT_TRUE(input.Tutorial.IsEnabled());
    EXPECT_FALSE(CursorBehavior::Instance().GetHoverPresenter()->IsActive());
}

TEST_F(GameStatesTest, TheWorkshopHoldsTheHudHiddenAgainstEveryoneElse) {
    StateManager::Instance().ChangeState<WorkshopState>();
    // Asks for the HUD as any other code might while the workshop is open; the request must not
    // bring it back.
    HudManager::Instance().ChangeHudState(HudState::Normal);
    EXPECT_EQ(Read().Hud, HudState::Disable);
    // The exit has to end the hold and bring the HUD back, as the table above also shows by
    // starting the exit from a disabled HUD.
    Leave();
    EXPECT_EQ(Read().Hud, HudState::Normal);
}

// Writes its name into a diary shared by several listeners, so the order of the entries is the
// order in which the reboot called them.
class Listener : public Owner, public IRebootListener {
public:
    Listener(std::string name, int priority, std::vector<std::string>& diary)
        : _name(std::move(name)), _priority(priority), _diary(diary) {}

    void OnEnteredReboot() override { _diary.push_back(_name); }
    int GetRebootResetPriority() const override { return _priority; }

private:
    std::string _name;
    int _priority;
    // Held by reference: the vector must outlive the listener, so the test declares it first.
    std::vector<std::string>& _diary;
};

TEST_F(GameStatesTest, TheRebootTellsItsListenersByPriorityThenByRegistration) {
    std::vector<std::string> diary;
    Listener late("late", 100, diary);
    Listener first("first", 0, diary);
    Listener second("second", 0, diary);
    Listener early("early", -5, diary);
    RebootManager& reboot = RebootManager::Instance();
    // Registered as late, first, second, early, which is not the expected order. Lower priorities
    // go first, so -5 comes before 0 and 0 before 100, and the two listeners with 0 keep the order
    // of their registration.
    for (Listener* listener : {&late, &first, &second, &early})
        reboot.RegisterResettableComponent(*listener);
    {
        // One that has gone is skipped.
        Listener gone("gone", 0, diary);
        // Destroyed at the closing brace without being unregistered. Had it been called, its name
        // would stand between second and late, since it shares priority 0 and was registered after
        // second.
        reboot.RegisterResettableComponent(gone);
    }
    // The listeners are called within the change of state, so the diary is complete without an
    // update.
    StateManager::Instance().ChangeState<RebootState>();
    EXPECT_THAT(diary, testing::ElementsAre("early", "first", "second", "late"));
}

// A popup manager with the two popups that states push.
class PopupsFixture : public GameStatesTest {
protected:
    // Initialize is left to the tests on purpose of their timing: until it is called the popups
    // count as not ready, which is the very phase that the menu test looks at.
    PopupsFixture() {
        SceneObject& popups = Scene::Current().Root().AddChild("Popups");
        popups.Add<PopupManager>();
        popups.AddChild().Add<MainMenuPopup>();
        popups.AddChild().Add<GameModeSelectionPopup>();
    }
};

TEST_F(PopupsFixture, TheMainGameAsksForTheDifficultyOnlyUntilItHasBeenChosen) {
    PopupManager::Instance().Initialize();
    StateManager& states = StateManager::Instance();
    states.ChangeState<GameMainState>();
    PopupBaseBehaviour* asked = PopupManager::Instance().GetActivePopup();
    EXPECT_TRUE(asked && dynamic_cast<GameModeSelectionPopup*>(asked));

    // The preference is set and the first popup closed before the state is entered again, so a
    // popup that is active afterwards could only come from the second entry.
    GameDifficultyManager::Instance().SetGameModePreferenceSetForFirstTime(true);
    PopupManager::Instance().CloseActivePopup();
    // The main game is already current, but changing to a new object of the same type still runs
    // Enter.
    states.ChangeState<GameMainState>();
    EXPECT_FALSE(PopupManager::Instance().GetActivePopup());
}

TEST_F(PopupsFixture, TheMenuOpensTheMainMenuOnlyOnceThePopupsAreReadyAndNotAfterItWasLeft) {
    StateManager& states = StateManager::Instance();
    // Puts the manager into MenuState, whose popup can't open yet because the popup manager has
    // not been initialized.
    states.Initialize();
    Step(3);
    EXPECT_FALSE(PopupManager::Instance().GetActivePopup());
    PopupManager::Instance().Initialize();
    // The menu is still waiting, so a single update after the popups became ready opens it.
    Step();
    EXPECT_TRUE(dynamic_cast<MainMenuPopup*>(PopupManager::Instance().GetActivePopup()));

    PopupManager::Instance().CloseActivePopup();
    // Takes away what the first half left behind; a main menu found at the end must come from the
    // second entry.
    PopupManager::Instance().ClearPopupStack();
    states.ChangeState<MenuState>();
    // Follows with no update in between, so the menu popup has to open inside the Enter of
    // MenuState to be there at all.
    states.ChangeState<StoryState>();
    Step(3);
    // Entered when the popups were ready, so it opened at once; the story is left alone after that.
    EXPECT_TRUE(dynamic_cast<MainMenuPopup*>(PopupManager::Instance().GetActivePopup()));
}

TEST_F(GameStatesTest, AMenuLeftBeforeThePopupsAreReadyNeverOpensItsMenu) {
    SceneObject& popupsObject = Scene::Current().Root().AddChild("Popups");
    PopupManager& popups = popupsObject.Add<PopupManager>();
    popupsObject.AddChild().Add<MainMenuPopup>();
    StateManager& states = StateManager::Instance();
    // Kept, as the story keeps the state that it returns to.
    const auto menu = std::make_shared<MenuState>();
    // The test still holds the object after the change to the story, so its destruction can't be
    // what stops the wait. Leaving the state has to call off the opening.
    states.ChangeState(menu);
    states.ChangeState<StoryState>();
    popups.Initialize();
    // Enough updates for a wait that was still alive to notice the popups, since the test above
    // needs just one.
    Step(5);
    EXPECT_FALSE(popups.GetActivePopup()) << "the menu opened over the story";
}

// Templates for the panels, which count how often they are made.
struct PanelTemplates {
    // The templates capture this, so the object has to stay at its address and outlive every panel
    // made from them.
    PanelTemplates() {
        Assets::Current().RegisterTemplate(std::string(WorkshopState::kPanelAddress),
                                           [this](SceneObject& parent) -> SceneObject& {
                                               ++made;
                                               SceneObject& panel = parent.AddChild("WorkshopHub");
                                               panel.Add<WorkshopHubPanel>();
                                               return panel;
                                           });
        // The machine's own screen, counted.
        Assets::Current().RegisterTemplate(
            std::string(EndGameMachineState::kPanelAddress),
            [this, machine = Assets::Current().Template(EndGameMachineState::kPanelAddress)](
                SceneObject& parent) -> SceneObject& {
                ++made;
                // The earlier template was copied into machine before the new one was registered
                // at the same address. This therefore builds the real screen and doesn't call
                // itself.
                return machine(parent);
            });
    }
    int made = 0;
};

// Gives a T from the current scene, or null when there is none, so it can serve both as a wait
// condition and as a check for absence.
template <class T>
T* FindInScene() {
    return Scene::Current().Root().GetInChildren<T>();
}

TEST_F(GameStatesTest, APanelLivesExactlyAsLongAsItsState) {
    PanelTemplates templates;
    StateManager& states = StateManager::Instance();
    states.ChangeState<WorkshopState>();
    // The panel arrives some time after the state was entered, so the test runs until it is there.
    // ASSERT stops the test on a timeout, since the next lines use the panel.
    ASSERT_TRUE(RunUntil([] { return FindInScene<WorkshopHubPanel>() != nullptr; }, 2.f));
    // A Handle tests false once its object has gone, where a plain pointer would dangle after
    // Leave.
    const Handle<WorkshopHubPanel> hub(FindInScene<WorkshopHubPanel>());
    EXPECT_TRUE(hub->IsOpen());
    EXPECT_EQ(hub->Object().Parent(), &PopupManager::Instance().GetPopupParent());

    Leave();
    // Checked without an update after Leave, so the release has to happen within the exit.
    EXPECT_FALSE(hub) << "not released";
    EXPECT_EQ(templates.made, 1);
}

TEST_F(GameStatesTest, APanelDueAfterItsStateWasLeftIsNeverMade) {
    PanelTemplates templates;
    LogCapture log;
    StateManager& states = StateManager::Instance();
    int deactivated = 0;
    // Kept, as the story keeps the state that it returns to, and left in the same frame, before the panel could
    // arrive: the exit has nothing to release or tell.
    const std::shared_ptr<IVelmState> kept[] = {std::make_shared<WorkshopState>(),
                                                std::make_shared<EndGameMachineState>()};
    for (const std::shared_ptr<IVelmState>& state : kept) {
        states.ChangeState(state);
        Leave();
        // Gives a load that was not called off plenty of updates in which to make its panel; the
        // counter would then be above zero.
        Step(10);
    }
    EXPECT_EQ(templates.made, 0);
    EXPECT_FALSE(FindInScene<WorkshopHubPanel>());
    EXPECT_FALSE(FindInScene<EndGameMachineManager>());
    EXPECT_THAT(log.Errors, testing::IsEmpty());

    // A story-like return: the same state object entered a second time loads a fresh panel, once.
    const auto machineState = std::make_shared<EndGameMachineState>();
    states.ChangeState(machineState);
    ASSERT_TRUE(RunUntil([] { return FindInScene<EndGameMachineManager>() != nullptr; }, 2.f));
    // Subscribes to the panel of the first entry. Its deactivation is told when that panel's state
    // is left, and the second panel has no listener here, so the count ends at 1.
    const Subscription told = FindInScene<EndGameMachineManager>()->Effects.EndGameMachineDeactivated.Subscribe(
        [&deactivated] { ++deactivated; });
    Leave();
    // Left and entered again in the same frame, which must load a new panel and not lose it to the
    // exit just before. The loop above made none, so the two entries bring the count to 2.
    states.ChangeState(machineState);
    Step(5);
    EXPECT_EQ(deactivated, 1);
    EXPECT_EQ(templates.made, 2);
}

TEST_F(GameStatesTest, TheEndGameMachineCanBeLeftWhenItsPanelNeverLoads) {
    LogCapture log;
    // Replaces the machine's template with one that throws, so the load fails after the state has
    // been entered.
    Assets::Current().RegisterTemplate(std::string(EndGameMachineState::kPanelAddress),
                                       [](SceneObject&) -> SceneObject& { throw std::runtime_error("broken"); });
    StateManager::Instance().ChangeState<EndGameMachineState>();
    // Lets the load fail before the exit, which then finds no panel to release. The exit must
    // still give the HUD back, and the failure shows up as a logged error.
    Step(5);
    EXPECT_NO_THROW(Leave());
    EXPECT_EQ(Read().Hud, HudState::Normal);
    EXPECT_THAT(log.Errors, testing::Contains(testing::HasSubstr("'EndGameMachine' could not be made")));
}

} // namespace
} // namespace velmora

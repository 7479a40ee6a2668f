/*
 * Feeds made-up mouse, touch and gamepad events to a running game and checks what the cursor
 * clicks, hovers, draws and saves. The fixture pushes an event and steps the game, then assertions
 * read counters on probe objects and the cursor's own state. Upgrades, popups, game states and the
 * input switch are reached through shared instances, so the order in which a test buys, switches
 * and steps is part of what it checks. A derived fixture turns the floor's own zone off so that a
 * hand-placed zone is the one that answers. The two tests without a fixture cover settings loading
 * and sorting keys and need no floor.
 */
#include "characters/cursor/cursor_behavior.hpp"
#include "characters/cursor/cursor_state_swapper.hpp"
#include "characters/cursor/floor_pointer_fixture.hpp"
#include "characters/cursor/raycast_controller.hpp"
#include "core/input/input_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/floor_layers.hpp"
#include "economy/machines/slot_machine.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/world_drawable.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/ui.hpp"
#include "floor/workshop/workshop_hub_panel.hpp"
#include "menus/difficulty/game_mode_selection_popup.hpp"
#include "support/test_game.hpp"

#include <limits>

namespace velmora {
namespace {

// Ids as UpdateLevelByDatabaseId takes them, not levels; Buy passes one of them per call.
constexpr int kHoverToCollect = 901;
constexpr int kHoverRadius = 902;
constexpr int kHoverToSpin = 905;

// Counts what the pointer calls on it.
class Probe : public Component, public IInteractable {
public:
    using Component::Component;

    // The callbacks do nothing but count, so a test can tell one call from a call on every pass.
    void OnClicked() override { ++Clicked; }
    void OnHovering(Vec2) override { ++Hovering; }
    void OnHoverEnter() override { ++HoverEnters; }
    void OnHoverExit() override { ++HoverExits; }
    void OnClickStarted() override { ++Started; }
    void OnClickReleased() override { ++Released; }
    bool IsInteractable() const override { return Interactable; }
    bool CursorShouldChange() const override { return true; }
    bool EffectedByHoverRadiusExtension() const override { return ReachedByHover; }

    // Nothing resets these during a test, so later expectations are running totals: a probe
    // clicked once before and once after a blocked press reads 2.
    int Clicked = 0, Hovering = 0, HoverEnters = 0, HoverExits = 0, Started = 0, Released = 0;
    bool Interactable = true;
    // Set to false, this keeps the probe out of the hover circle's enter and hover calls, yet a
    // press still clicks it.
    bool ReachedByHover = true;
};

class CursorTest : public FloorPointerTest {
protected:
    // Looked up on every call instead of being kept, so a test that launches the game again
    // reaches the instance current at that moment.
    static CursorBehavior& Cursor() { return CursorBehavior::Instance(); }
    static RaycastController& Pointer() { return *Cursor().GetRaycastController(); }

    // Far from the machine that a new floor starts with.
    static constexpr Vec2 kSpot{5.f, -3.f};

    // A probe with its collider on its own object, or on a child of it.
    static Probe& MakeProbe(Vec2 at, int order = 0, bool onChild = false) {
        SceneObject& object = Scene::Current().Root().AddChild("Probe");
        object.SetPosition(at);
        // The sorting group sits on the probe's own object even when the collider is on a child,
        // so both variants get the same sorting key for the same order.
        object.Add<SortingGroup>(SortingLayer::Objects, order);
        Probe& probe = object.Add<Probe>();
        SceneObject& holder = onChild ? object.AddChild("Collider") : object;
        // The radius adds to the reach of the cursor's circles: a probe 0.6 away is touched once
        // the circle's radius plus 0.15 comes to 0.6. Distances in the tests are chosen with this
        // in mind.
        holder.Add<CircleCollider>(0.15f, Vec2{}, kCoinLayer);
        return probe;
    }

    static void Buy(int upgradeId) { UpgradesManager::Instance().UpdateLevelByDatabaseId(upgradeId); }
};

TEST(CursorData, ABadFileIsRefusedAtLoadAndNamesItsField) {
    // The field expected in the error has to be the first key of its text, because the loop cuts
    // the name from there.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"cursor.json", R"({"ClickRadius": 0})"},
        {"cursor.json", R"({"DetectionInterval": -1})"},
        {"cursor.json", R"({"GamepadCursorSpeedMin": 500, "GamepadCursorSpeedMax": 100})"},
        {"cursor.json", R"({"DefaultPreferences": {"Sensitivity": 1.5}})"},
        {"cursor.json", R"({"Looks": {"TvStateNoHover": "cursor/no_such_look"}})"},
        {"cursor_remodel.json", R"({"RequiredHoldTime": 0})"},
    };
    for (const auto& [file, text] : cases) {
        // Both folders are declared before the engine, so they are destroyed after it and exist
        // for as long as it runs. The bad file is written before the engine starts.
        AssetsOverlay assets;
        assets.Write("data/" + file, text);
        TempFolder data;
        Engine engine({.DataFolder = data.Path(), .AssetsFolder = assets.Path()});
        // The key starts at index 2, after the brace and the quote, and ends at the next quote, so
        // {"ClickRadius": 0} gives ClickRadius. For the nested cases this is the outer key, such
        // as Looks; the inner name is not demanded.
        const std::string field = text.substr(2, text.find('"', 2) - 2);
        EXPECT_THAT(
            [&] {
                // The two files have separate loaders, so the file name picks the one that must
                // throw.
                if (file == "cursor.json")
                    LoadCursorSettings();
                else
                    LoadMachineMoveSettings();
            },
            testing::ThrowsMessage<DataError>(testing::HasSubstr(field)))
            << text;
    }
}

TEST(PointerSortingKey, OrdersByLayerThenByOrder) {
    struct Case {
        int layerA, orderA, layerB, orderB;
    };
    // The extremes show that an order can't spill over into the layer: layer 1 with the lowest int
    // must still beat layer 0 with the highest. The lowest int and its neighbour must also stay
    // distinct, so the key may not lose precision.
    constexpr int kLowest = std::numeric_limits<int>::min();
    for (const Case& c : {Case{1, -100, 0, 1000}, Case{0, 5, 0, -3}, Case{0, kLowest + 1, 0, kLowest},
                          Case{1, kLowest, 0, std::numeric_limits<int>::max()}})
        EXPECT_GT(RaycastController::SortingKey(c.layerA, c.orderA), RaycastController::SortingKey(c.layerB, c.orderB))
            << c.layerA << "/" << c.orderA << " against " << c.layerB << "/" << c.orderB;
}

TEST_F(CursorTest, APressOnTheFloorClicksEveryInteractableInTheClickCircleOnceAndReleasesEachOnce) {
    // Three probes lie within the click circle and one is 3 units off. Orders 1, 5 and 0 make the
    // middle one topmost, although it was made neither first nor last.
    Probe& low = MakeProbe(kSpot, 1);
    Probe& high = MakeProbe(kSpot + Vec2{0.1f, 0.f}, 5);
    Probe& locked = MakeProbe(kSpot + Vec2{-0.1f, 0.f}, 0);
    locked.Interactable = false;
    Probe& far = MakeProbe(kSpot + Vec2{3.f, 0.f});
    Press(kSpot);

    EXPECT_EQ(high.Started, 1) << "the topmost is told the press started";
    EXPECT_EQ(low.Started, 0);
    EXPECT_EQ(low.Clicked, 1);
    EXPECT_EQ(high.Clicked, 1);
    EXPECT_EQ(locked.Clicked, 0);
    EXPECT_EQ(far.Clicked, 0);
    // Clicks are already counted here while the button is still down: the press clicks, and the
    // release is a separate call.
    EXPECT_EQ(high.Released + low.Released, 0);

    Release();
    EXPECT_EQ(high.Released, 1);
    EXPECT_EQ(low.Released, 1);
    // The locked probe was never clicked and still gets the release, so a release is no proof that
    // a click came before it.
    EXPECT_EQ(locked.Released, 1);
    EXPECT_EQ(far.Released, 0);
    // The release belongs to that press alone.
    Release();
    EXPECT_EQ(high.Released, 1);
}

TEST_F(CursorTest, ASecondPressWhileHeldCastsNothingAndAReleaseWithoutAPressDoesNothing) {
    Probe& probe = MakeProbe(kSpot);
    // A button-up with no press before it must not reach the probe, even though the probe stands
    // where the press will land.
    Release();
    EXPECT_EQ(probe.Released, 0);
    Press(kSpot);
    // A second device presses while the mouse holds.
    Input::Current().Push(TouchEvent{0, TouchPhase::Began, Screen(kSpot)});
    Step(2);
    // The touch falls on the same spot, so a second cast would have raised the count to 2. The
    // mouse's press also stays in force.
    EXPECT_EQ(probe.Clicked, 1);
    EXPECT_TRUE(Cursor().IsClicking());
}

TEST_F(CursorTest, OutsideTheMainGameOnlyTheTopmostIsClickedAndAControlInTheWayKeepsThePressEverywhere) {
    StateManager::Instance().ChangeState<WorkshopState>();
    Step(2);
    // The workshop's screen covers the floor; this is about the world under it.
    if (WorkshopHubPanel* hub = Scene::Current().Root().GetInChildren<WorkshopHubPanel>())
        hub->Object().SetActive(false);
    Probe& low = MakeProbe(kSpot, 1);
    Probe& high = MakeProbe(kSpot + Vec2{0.1f, 0.f}, 5);
    // Outside the main game the order decides alone: both probes lie in the circle, and order 5
    // takes the click from order 1.
    Click(kSpot);
    EXPECT_EQ(high.Clicked, 1);
    EXPECT_EQ(low.Clicked, 0);

    ui::Canvas& canvas = ui::Canvas::Create("Blocker", 10);
    ui::Button& button = ui::AddButton(canvas, "blocker", "Menu.Play");
    const Vec2 canvasPoint = Ui::Current().ScreenToCanvas(Screen(kSpot));
    // Place is given the top left corner, so moving it by 60 both ways puts the pressed point in
    // the middle of the 120 by 120 button.
    button.GetBox().Place(ui::kTopLeft, canvasPoint - Vec2{60.f, 60.f}, {120.f, 120.f});
    Step(2);
    Click(kSpot);
    EXPECT_EQ(high.Clicked, 1) << "the button took the press";

    // So does the main game's HUD, until it goes.
    StateManager::Instance().ChangeState<GameMainState>();
    // Popups opened by the state change are closed first and game input is switched on after that,
    // so the button is what stands between the press and the floor.
    while (PopupManager::Instance().GetActivePopup())
        PopupManager::Instance().CloseActivePopup();
    InputManager::Instance().SetGameInputEnabled(true);
    Step(2);
    Click(kSpot);
    // Still the single click from the start of the test, as the button has now taken a press in
    // both states.
    EXPECT_EQ(high.Clicked + low.Clicked, 1);
    canvas.Object().Destroy();
    Step(2);
    Click(kSpot);
    // With the canvas gone one press reaches both probes: the topmost goes from 1 to 2 and the
    // lower one from 0 to 1.
    EXPECT_EQ(high.Clicked, 2);
    EXPECT_EQ(low.Clicked, 1) << "the main game clicks all that the circle holds";
}

TEST_F(CursorTest, OfTwoEqualKeysTheInteractableOnTheCollidersOwnObjectIsTopmostThenTheFirstFound) {
    // The probe with the child collider is made first, so being made first can't be the reason why
    // the other one turns out topmost.
    Probe& onChild = MakeProbe(kSpot, 3, true);
    Probe& direct = MakeProbe(kSpot, 3);
    // Left to the click circle alone.
    onChild.ReachedByHover = direct.ReachedByHover = false;
    MoveMouse(kSpot);
    // Several steps leave time for more than one detection pass, which the Hovering check below
    // needs to exceed 1.
    Step(6);
    EXPECT_EQ(Pointer().GetTopmostInteractable(), &direct);
    EXPECT_EQ(direct.HoverEnters, 1) << "only the topmost is entered, once";
    EXPECT_EQ(onChild.HoverEnters, 0);
    EXPECT_GT(onChild.Hovering, 1) << "everything inside is hovered on every pass";

    MoveMouse(kSpot + Vec2{3.f, 0.f});
    Step(6);
    EXPECT_EQ(direct.HoverExits, 1);
}

TEST_F(CursorTest, HoverUpgradesWidenThePressAndHoverReachesOnlyWhatTheyAffect) {
    // Beyond the click circle, within the hover circle of the first radius level.
    const Vec2 aside = kSpot + Vec2{0.6f, 0.f};
    // The coin is 0.6 from the pointer and the gambler about 0.63, so the distance hardly differs
    // and ReachedByHover is what separates them.
    Probe& coin = MakeProbe(aside);
    Probe& gambler = MakeProbe(aside + Vec2{0.f, 0.2f});
    gambler.ReachedByHover = false;

    MoveMouse(kSpot);
    Step(10);
    // Bought alone and first, so that the checks after it can show that this upgrade opens no
    // circle without the others.
    Buy(kHoverToSpin);
    EXPECT_FALSE(Cursor().IsHoveringActive()) << "hover-to-spin alone opens no hover circle";
    Step(10);
    EXPECT_EQ(coin.HoverEnters + coin.Hovering, 0);
    EXPECT_EQ(Cursor().GetHoverPresenter()->RadiusMultiplier(), 0.f);

    Buy(kHoverToCollect);
    Buy(kHoverRadius);
    ASSERT_TRUE(Cursor().IsHoveringActive());
    // The upgrade's value is a factor, not a length: the radius in world units is BaseHoverRadius
    // times this value.
    const float radius = UpgradesManager::Instance().GetCursorUpgradeFloatValue(CursorUpgradeType::HoverRadiusExpand);
    EXPECT_EQ(Cursor().GetHoverPresenter()->RadiusMultiplier(), radius);
    EXPECT_FLOAT_EQ(Pointer().HoverRadius(), LoadCursorSettings().BaseHoverRadius * radius);
    // These two guard the set-up. The hover circle must reach past 0.6, and the click circle plus
    // the probe's 0.15 must fall short of it; otherwise the counts below would not show which
    // circle did the work. Changed settings stop the test here.
    ASSERT_GT(Pointer().HoverRadius(), 0.6f);
    ASSERT_LT(Pointer().ClickRadius() + 0.15f, 0.6f);

    Step(10);
    // This differs from the click circle, where the topmost is entered once and then merely
    // hovered. Code that reacts to an enter has to cope with repeats here.
    EXPECT_GT(coin.HoverEnters, 1) << "the hover circle enters what it reaches on every pass";
    EXPECT_EQ(gambler.HoverEnters, 0);
    EXPECT_EQ(gambler.Hovering, 0);

    Click(kSpot);
    EXPECT_EQ(coin.Clicked, 1);
    // ReachedByHover filters hovering and not pressing, so the gambler is clicked although it was
    // never entered.
    EXPECT_EQ(gambler.Clicked, 1) << "a press takes all of the hover circle";
}

TEST_F(CursorTest, SwitchingGameInputOffExitsTheHoveredAndOnTurnsHoveringOnWithoutUpgrades) {
    Buy(kHoverToCollect);
    Probe& coin = MakeProbe(kSpot + Vec2{0.3f, 0.f});
    MoveMouse(kSpot);
    Step(6);
    ASSERT_GT(coin.HoverEnters, 0);
    InputManager::Instance().SetGameInputEnabled(false);
    // No step lies between the switch and this check, so the exit and the change of state must
    // happen inside the call itself.
    EXPECT_EQ(coin.HoverExits, 1);
    EXPECT_FALSE(Cursor().IsHoveringActive());
    EXPECT_EQ(Cursor().CurrentCursorState(), CursorState::OnUI);

    // The upgrade is cleared before input comes back, so the hovering seen next can't come from
    // the purchase.
    UpgradesManager::Instance().ResetEntity();
    InputManager::Instance().SetGameInputEnabled(true);
    EXPECT_TRUE(Cursor().IsHoveringActive());
}

TEST_F(CursorTest, TheStickMovesAtTheSensitivitysSpeedStopsAtTheEdgeAndTheMouseTakesItBack) {
    struct Case {
        float sensitivity;
        float pixelsPerSecond;
    };
    // The speeds fit a straight line from 100 at sensitivity 0 to 800 at 1: 0.1 gives 100 + 0.1 *
    // 700 = 170. Sensitivities of 2 and -1 are held at the ends of that range.
    for (const Case& c : {Case{0.1f, 170.f}, Case{2.f, 800.f}, Case{-1.f, 100.f}}) {
        Cursor().SetGamepadCursorSpeed(c.sensitivity);
        const Vec2 middle = Camera::Main().ScreenSize() / 2.f;
        // Every case starts from the middle, which gives the cursor room to travel: at 800 pixels
        // a second it covers about 400 in the half second measured.
        Input::Current().Push(MouseMoveEvent{middle});
        Step(2);
        Input::Current().Push(PadConnectionEvent{true});
        Input::Current().Push(PadStickEvent{PadStick::Left, {1.f, 0.f}});
        Step(2);
        // Read after two steps with the stick already pushed, so the switch from mouse to gamepad
        // is not part of the measured distance.
        const float start = Cursor().ScreenPosition().x;
        Run(0.5f);
        // The tolerance is a tenth of the distance: at 170 pixels a second, 85 pixels give or take
        // 8.5.
        EXPECT_NEAR(Cursor().ScreenPosition().x - start, c.pixelsPerSecond * 0.5f, c.pixelsPerSecond * 0.05f)
            << "sensitivity " << c.sensitivity;
        EXPECT_EQ(Cursor().InputDevice(), ActiveInputDevice::Gamepad);
        // A stick keeps its last position until another event comes, so it is centred before the
        // next case puts the cursor back.
        Input::Current().Push(PadStickEvent{PadStick::Left, {}});
        Step(2);
    }
    // Up and out of the top of the screen.
    Cursor().SetGamepadCursorSpeed(1.f);
    // Stick up is positive y, while screen y shrinks towards the top, so the cursor must end at
    // exactly 0 and not go below it.
    Input::Current().Push(PadStickEvent{PadStick::Left, {0.f, 1.f}});
    Run(3.f);
    EXPECT_EQ(Cursor().ScreenPosition().y, 0.f);
    EXPECT_EQ(Input::Current().GetPointer().Position.y, 0.f) << "the UI's pointer follows the drawn cursor";
    Input::Current().Push(PadStickEvent{PadStick::Left, {}});
    Step(2);

    // Press moves the mouse first, and that movement takes the cursor from the stick and puts it
    // under the mouse.
    Press(kSpot);
    EXPECT_NEAR(Distance(Cursor().ScreenPosition(), Screen(kSpot)), 0.f, 0.5f);
    Release();
}

TEST_F(CursorTest, TheStickMovesTheCursorWhileThePauseHoldsTheGameClock) {
    Input::Current().Push(PadConnectionEvent{true});
    Input::Current().Push(PadStickEvent{PadStick::Left, {1.f, 0.f}});
    Step(2);
    // The scale stops game time only. The cursor has to move on unscaled time, or the distance
    // below would be 0.
    Time::SetScale(0.f);
    const float start = Cursor().ScreenPosition().x;
    Run(0.5f);
    // Half a second at full speed would be 0.5 of the speed; 0.4 leaves room for uneven steps and
    // still rules out a cursor that hardly moves.
    EXPECT_GT(Cursor().ScreenPosition().x - start, Cursor().GetGamepadCursorSpeed() * 0.4f);
    Time::SetScale(1.f);
    Input::Current().Push(PadStickEvent{PadStick::Left, {}});
    Step();
}

TEST_F(CursorTest, APadsPressLandsWhereTheDrawnCursorStandsBeforeAnythingHasMovedIt) {
    // A new game puts the cursor in the middle; the mouse has not been in the window yet.
    const Vec2 middle = Cursor().ScreenPosition();
    ASSERT_NEAR(Distance(middle, Camera::Main().ScreenSize() / 2.f), 0.f, 0.5f);
    ui::Canvas& canvas = ui::Canvas::Create("Under the cursor", 10);
    ui::Button& button = ui::AddButton(canvas, "under", "Menu.Play");
    button.GetBox().Place(ui::kTopLeft, Ui::Current().ScreenToCanvas(middle) - Vec2{60.f, 60.f}, {120.f, 120.f});
    int clicks = 0;
    const auto token = button.OnClick.Subscribe([&clicks] { ++clicks; });
    Step(2);

    Input::Current().Push(PadConnectionEvent{true});
    // Down and up are pushed with no step between them, so a quick tap must still count as one
    // click. No stick or mouse event comes first, so the press has to use the place where the
    // cursor was put at the start.
    Input::Current().Push(PadButtonEvent{PadButton::South, true});
    Input::Current().Push(PadButtonEvent{PadButton::South, false});
    Step(3);
    EXPECT_EQ(clicks, 1);
    canvas.Object().Destroy();
    Step();
}

TEST_F(CursorTest, TheLookFollowsWhatIsUnderItWhatPressesItAndWhatItCarries) {
    const CursorSettings& settings = LoadCursorSettings();
    Probe& probe = MakeProbe(kSpot);
    MoveMouse(kSpot + Vec2{3.f, 0.f});
    Step(6);
    EXPECT_EQ(Cursor().CurrentCursorState(), CursorState::OnGameScreen) << "the floor's zone";
    EXPECT_EQ(Cursor().CurrentLook(), Sprite(settings.Looks.TvStateNoHover));
    EXPECT_TRUE(Cursor().IsCursorShown()) << "a mouse needs the drawn cursor";
    // The floor 3 units from the probe has nothing to click, so the pressed look must come without
    // an interactable under the cursor.
    Press(kSpot + Vec2{3.f, 0.f});
    EXPECT_EQ(Cursor().CurrentLook(), Sprite(settings.Looks.TvStateClick)) << "pressed on bare floor";
    Release();
    MoveMouse(kSpot);
    Step(6);
    EXPECT_EQ(Cursor().CurrentLook(), Sprite(settings.Looks.Glove));
    Press(kSpot);
    EXPECT_EQ(Cursor().CurrentLook(), Sprite(settings.Looks.GlovePressed));
    // Set while the button is still down over the probe: the carrying look wins over the pressed
    // glove.
    Cursor().SetCarrying(true);
    Step();
    EXPECT_EQ(Cursor().CurrentLook(), Sprite(settings.Looks.CarryState));
    Cursor().SetCarrying(false);
    Release();
    // The mouse has not moved since, so the glove must go because the probe stopped being
    // interactable.
    probe.Interactable = false;
    Step(6);
    EXPECT_EQ(Cursor().CurrentLook(), Sprite(settings.Looks.TvStateNoHover));

    // A finger draws no cursor of its own unless the player asks for one.
    Input::Current().Push(TouchEvent{0, TouchPhase::Began, Screen(kSpot)});
    Step(2);
    EXPECT_FALSE(Cursor().IsCursorShown());
    Input::Current().Push(TouchEvent{0, TouchPhase::Ended, Screen(kSpot)});
    Step(2);
}

TEST_F(CursorTest, TheHoverCircleShowsOnlyWhilePressedOnAnUncoveredFloorAndTheStatesWantIt) {
    // Bought so that there is a hover circle to show; the test then takes away one condition at a
    // time.
    Buy(kHoverToCollect);
    HoverPresenter& hover = *Cursor().GetHoverPresenter();
    MoveMouse(kSpot);
    EXPECT_FALSE(hover.IsShown()) << "no button is down";
    Press(kSpot);
    Step();
    EXPECT_TRUE(hover.IsShown());
    // Toggled in the middle of a press: the circle hides and returns at once, without a new press
    // or a step.
    hover.SetActiveness(false);
    EXPECT_FALSE(hover.IsShown());
    hover.SetActiveness(true);
    EXPECT_TRUE(hover.IsShown());
    Release();
    Step();
    EXPECT_FALSE(hover.IsShown());

    PopupManager::Instance().PushPopup<GameModeSelectionPopup>(true);
    Step();
    Press(kSpot);
    Step();
    EXPECT_FALSE(hover.IsShown()) << "a popup covers the floor";
    Release();
    PopupManager::Instance().CloseActivePopup();
    Step();
    // The press made under the popup has been released, so the circle is checked again with a
    // fresh one.
    Press(kSpot);
    Step();
    EXPECT_TRUE(hover.IsShown());
    Release();
}

TEST_F(CursorTest, PreferencesAreSavedAndAResetLeavesThemAsTheyWere) {
    Cursor().SetGamepadCursorSpeed(0.8f);
    Cursor().SetHapticFeedbackEnabled(false);
    // The whole text is compared, so key order, spacing and number format are part of what is
    // saved. The float 0.8 has to be written as 0.8, without the digits of its rounding.
    EXPECT_EQ(Cursor().CapturePayload(), R"({"Sensitivity":0.8,"HapticFeedbackEnabled":false})");
    Buy(kHoverToCollect);
    // Both resets run after the preferences were changed: the bought hovering goes, the player's
    // own settings stay.
    UpgradesManager::Instance().ResetEntity();
    Cursor().ResetEntity();
    EXPECT_FALSE(Cursor().IsHoveringActive());
    EXPECT_FLOAT_EQ(Cursor().Preferences().Sensitivity, 0.8f);

    // Saving has to finish before the relaunch, since the new run can only find what was written
    // by then.
    ASSERT_TRUE(Await(Service<LocalDataService>().SaveAll()));
    Launch();
    EXPECT_FLOAT_EQ(Cursor().Preferences().Sensitivity, 0.8f);
    EXPECT_FALSE(Cursor().Preferences().HapticFeedbackEnabled);

    const LogCapture log;
    // Broken text must not throw. The sensitivity goes to the default from the settings instead of
    // staying at the restored 0.8.
    Cursor().RestoreStateFromJson("{broken");
    EXPECT_EQ(Cursor().Preferences().Sensitivity, LoadCursorSettings().DefaultPreferences.Sensitivity);
}

class CursorZone : public CursorTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the zone looked up below exists only once the
        // game is launched and on its floor.
        CursorTest::SetUp();
        // The floor's own zone would answer too.
        Scene::Current().Root().GetInChildren<CursorStateSwapper>()->Object().SetActive(false);
    }

    static CursorStateSwapper& MakeZone(Vec2 at) {
        SceneObject& object = Scene::Current().Root().AddChild("Zone");
        object.SetPosition(at);
        object.Add<BoxCollider>(Vec2{1.f, 1.f}, Vec2{}, LayerMask{1u << 30});
        // The first state holds while the cursor is inside, the second is set once when it leaves.
        return object.Add<CursorStateSwapper>(CursorState::OnUI, CursorState::OnGameScreen);
    }
};

TEST_F(CursorZone, InsideTheZoneItsStateWinsLeavingSetsTheOtherOnceAndDisablingRestoresNothing) {
    CursorStateSwapper& zone = MakeZone(kSpot);
    MoveMouse(kSpot);
    EXPECT_EQ(Cursor().CurrentCursorState(), CursorState::OnUI);
    Cursor().SwitchCursorState(CursorState::OnGameScreen);
    Step();
    EXPECT_EQ(Cursor().CurrentCursorState(), CursorState::OnUI) << "inside, the zone sets its state again";

    MoveMouse(kSpot + Vec2{0.f, 2.f});
    EXPECT_FALSE(zone.IsInside());
    // Set after leaving, so a zone that kept repeating its outside state would overwrite it during
    // the next move.
    Cursor().SwitchCursorState(CursorState::None);
    MoveMouse(kSpot + Vec2{0.f, 2.5f});
    EXPECT_EQ(Cursor().CurrentCursorState(), CursorState::None) << "outside, moving about changes nothing";

    MoveMouse(kSpot);
    ASSERT_TRUE(zone.IsInside());
    // Disabling is not the same as leaving: the zone forgets that the cursor was inside but does
    // not set its outside state, so OnUI remains.
    zone.SetEnabled(false);
    EXPECT_EQ(Cursor().CurrentCursorState(), CursorState::OnUI);
    EXPECT_FALSE(zone.IsInside());
}

TEST_F(CursorZone, EachStateDrawsItsOwnPairAtRestAndPressedAndNoneKeepsThePictureItFinds) {
    const CursorLooks& looks = LoadCursorSettings().Looks;
    const struct {
        CursorState state;
        bool pressed;
        const SpriteRef& look;
    } cases[] = {
        {CursorState::OnGameScreen, false, looks.TvStateNoHover},
        {CursorState::OnGameScreen, true, looks.TvStateClick},
        {CursorState::OnUI, false, looks.UiStateNoHover},
        {CursorState::OnUI, true, looks.UiStateClick},
    };
    MoveMouse(kSpot);
    int uiLooks = 0;
    int floorLooks = 0;
    const Subscription onUi = Cursor().OnUiState.Subscribe([&uiLooks] { ++uiLooks; });
    const Subscription onFloor = Cursor().OnGameScreenState.Subscribe([&floorLooks] { ++floorLooks; });
    for (const auto& test : cases) {
        SCOPED_TRACE(fmt::format("state {} {}", static_cast<int>(test.state), test.pressed ? "pressed" : "at rest"));
        // Cleared before the switch, as the counts must include a look told during the switch
        // itself and nothing from the case before.
        uiLooks = floorLooks = 0;
        Cursor().SwitchCursorState(test.state);
        if (test.pressed)
            Press(kSpot);
        Step();
        EXPECT_EQ(Cursor().CurrentLook(), Sprite(test.look));
        EXPECT_GT(test.state == CursorState::OnUI ? uiLooks : floorLooks, 0) << "the state's look is told";
        EXPECT_EQ(test.state == CursorState::OnUI ? floorLooks : uiLooks, 0) << "the other state's look is not";
        // Let go before the next case, or its look at rest would be checked with the button still
        // down.
        if (test.pressed)
            Release();
    }
    EXPECT_NE(Sprite(looks.TvStateNoHover), Sprite(looks.UiStateNoHover)) << "the floor has a look of its own";

    // One step in a known state first gives None a picture to find. The press that follows would
    // draw TvStateClick in that state; under None the resting look stays.
    Cursor().SwitchCursorState(CursorState::OnGameScreen);
    Step();
    Cursor().SwitchCursorState(CursorState::None);
    Press(kSpot);
    EXPECT_EQ(Cursor().CurrentLook(), Sprite(looks.TvStateNoHover));
    Release();
}

TEST_F(CursorZone, AZoneEnteredWhileGameInputIsOffTakesEffectOnceInputIsBack) {
    MakeZone(kSpot);
    InputManager::Instance().SetGameInputEnabled(false);
    // Switching input off sets OnUI by itself, which is also the zone's inside state. Going back
    // to OnGameScreen makes it visible whether the zone acts.
    Cursor().SwitchCursorState(CursorState::OnGameScreen);
    MoveMouse(kSpot);
    EXPECT_EQ(Cursor().CurrentCursorState(), CursorState::OnGameScreen);
    InputManager::Instance().SetGameInputEnabled(true);
    // Set once more for the same reason: the OnUI found after the step can then come only from the
    // zone.
    Cursor().SwitchCursorState(CursorState::OnGameScreen);
    Step();
    EXPECT_EQ(Cursor().CurrentCursorState(), CursorState::OnUI);
}

} // namespace
} // namespace velmora

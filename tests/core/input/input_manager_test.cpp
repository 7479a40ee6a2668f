/*
 * Follows game input through InputManager's switch: what it does to the Gameplay actions, what its
 * listeners hear, and which actions a single press then reaches. The tests work on the singleton's
 * shared actions and read their results from vectors and counters that callbacks fill. Enabling is
 * followed by a Step before the first event, because a press in the frame that wakes an action
 * does not count as new. Disabling takes effect within the call, without a Step.
 */
#include "core/input/input_manager.hpp"
#include "engine/input/input.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAreArray;
using GameInputSwitch = GameTest;

// Reports in the order Escape, Click, Scroll, Scroll_Click, BulkPurchase. The map's own IsEnabled
// is not enough for this, since it is already true when a single action is on.
std::vector<bool> EnabledGameplayActions(GameInput& input) {
    std::vector<bool> enabled;
    for (const InputAction& action : input.Gameplay.Get().Actions())
        enabled.push_back(action.IsEnabled());
    return enabled;
}

// Each part starts from the state that the one before it left, so the parts cannot be reordered
// freely, and the last check on heard covers the whole test.
TEST_F(GameInputSwitch, SwitchesTheWholeGameplayMapAndNotifiesOnEveryCall) {
    InputManager& manager = InputManager::Instance();
    manager.Initialize();
    GameInput& input = manager.GetGameInput();
    for (const InputActionMap& map : input.Asset().Maps())
        EXPECT_FALSE(map.IsEnabled()) << map.Name();
    EXPECT_FALSE(manager.IsEnabled());

    std::vector<bool> heard;
    const Subscription listening = manager.OnInputActivenessChanged.Subscribe([&](bool on) { heard.push_back(on); });
    manager.SetGameInputEnabled(true);
    // Repeats the value on purpose: listeners are told about the call, not about a change.
    manager.SetGameInputEnabled(true);
    EXPECT_THAT(heard, ElementsAre(true, true));
    EXPECT_THAT(EnabledGameplayActions(input), ElementsAre(true, true, true, true, true));

    // A held click is let go when game input goes off.
    int releases = 0;
    const Subscription released = input.Gameplay.Click.OnCanceled.Subscribe([&] { ++releases; });
    // Wakes the actions in a frame of their own, so that the click that follows counts as a press.
    Step();
    Input::Current().Push(MouseButtonEvent{MouseButton::Left, true});
    Step();
    // No Step stands between this call and the check below, so OnCanceled has to fire while the
    // call is still running.
    manager.SetGameInputEnabled(false);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(manager.IsEnabled());
    EXPECT_THAT(EnabledGameplayActions(input), ElementsAre(false, false, false, false, false));

    // The tutorial switches the map directly: the flag keeps what the switch was last given.
    manager.SetGameInputEnabled(true);
    // Goes past the manager, so its flag and the map disagree from here until the next switch.
    input.Gameplay.Disable();
    EXPECT_TRUE(manager.IsEnabled());
    EXPECT_FALSE(input.Gameplay.IsEnabled());

    // A tutorial panel's Click alone, then the whole map again.
    manager.SetGameInputEnabled(false);
    input.Gameplay.Click.Enable();
    EXPECT_TRUE(input.Gameplay.IsEnabled());
    // The map is partly on at this point, and the call must still switch on the other four
    // actions.
    manager.SetGameInputEnabled(true);
    EXPECT_THAT(EnabledGameplayActions(input), ElementsAre(true, true, true, true, true));
    // One entry for each call of SetGameInputEnabled, six in all. The direct changes to the map
    // and to Click left no entry.
    EXPECT_THAT(heard, ElementsAre(true, true, false, true, false, true));
}

// One row of the table below: the events that press a control, those that let it go, and the names
// of the actions expected to start.
struct Press {
    std::string Name;
    std::vector<InputEvent> Down;
    // Empty for the wheel, which has nothing to let go.
    std::vector<InputEvent> Up;
    // An empty list is a claim too: the control must start none of the Gameplay actions.
    std::vector<std::string> Fires;
};

// No binding mask is ever set, so one control can drive several actions at once.
TEST_F(GameInputSwitch, OnePressFiresEveryGameplayActionBoundToIt) {
    const auto pad = [](std::string name, PadButton button, std::vector<std::string> fires) {
        return Press{std::move(name), {PadButtonEvent{button, true}}, {PadButtonEvent{button, false}}, fires};
    };
    const auto key = [](std::string name, Key code, std::vector<std::string> fires) {
        return Press{std::move(name), {KeyEvent{code, true}}, {KeyEvent{code, false}}, fires};
    };
    const auto mouse = [](std::string name, MouseButton button, std::vector<std::string> fires) {
        return Press{std::move(name), {MouseButtonEvent{button, true}}, {MouseButtonEvent{button, false}}, fires};
    };
    const std::vector<Press> presses{
        pad("pad right shoulder", PadButton::RightShoulder, {"Click", "BulkPurchase"}),
        pad("pad right stick press", PadButton::RightStickPress, {"Click", "Scroll_Click"}),
        pad("pad south", PadButton::South, {"Click"}),
        pad("pad right trigger", PadButton::RightTrigger, {"Click"}),
        pad("pad east", PadButton::East, {"Escape"}),
        pad("pad start", PadButton::Start, {"Escape"}),
        pad("pad left shoulder", PadButton::LeftShoulder, {}),
        key("escape", Key::Escape, {"Escape"}),
        key("ctrl", Key::Ctrl, {"BulkPurchase"}),
        key("w", Key::W, {}),
        mouse("mouse left", MouseButton::Left, {"Click"}),
        mouse("mouse middle", MouseButton::Middle, {"Scroll_Click"}),
        mouse("mouse right", MouseButton::Right, {}),
        {"touch",
         {TouchEvent{0, TouchPhase::Began, {30, 40}}},
         {TouchEvent{0, TouchPhase::Ended, {30, 40}}},
         {"Click", "BulkPurchase"}},
        {"wheel", {WheelEvent{{0, -1}}}, {}, {"Scroll"}},
        {"right stick", {PadStickEvent{PadStick::Right, {0, 1}}}, {PadStickEvent{PadStick::Right, {}}}, {"Scroll"}},
        {"left stick", {PadStickEvent{PadStick::Left, {0, 1}}}, {PadStickEvent{PadStick::Left, {}}}, {}},
    };

    InputManager& manager = InputManager::Instance();
    GameInput& input = manager.GetGameInput();
    manager.SetGameInputEnabled(true);
    std::vector<std::string> fired;
    std::vector<Subscription> listening;
    // The action pointer is captured by value because the loop variable ends with its round, while
    // the five callbacks share one list.
    for (InputAction* action : {&input.Gameplay.Escape, &input.Gameplay.Click, &input.Gameplay.Scroll,
                                &input.Gameplay.Scroll_Click, &input.Gameplay.BulkPurchase})
        listening.push_back(action->OnStarted.Subscribe([&fired, action] { fired.push_back(action->Name()); }));
    Step();
    for (const Press& press : presses) {
        fired.clear();
        for (const InputEvent& event : press.Down)
            Input::Current().Push(event);
        Step();
        for (const InputEvent& event : press.Up)
            Input::Current().Push(event);
        // Gives Scroll time to end. The wheel and the right stick are neighbours in the table and
        // both drive it, and a value still in progress would not start again.
        Step(2);
        // The order of the names is ignored but their number is not, so an action that started
        // twice would fail its row.
        EXPECT_THAT(fired, UnorderedElementsAreArray(press.Fires)) << press.Name;
    }
}

// Seven events, one to a frame, give four points. The second finger's landing and its move to
// (310, 300) add nothing while the first finger is down; that position is heard once, after the
// first finger has lifted.
TEST_F(GameInputSwitch, TheCursorFollowsTheFirstFingerAndTheMouse) {
    GameInput& input = InputManager::Instance().GetGameInput();
    input.Cursor.Enable();
    std::vector<std::pair<Vec2, InputDevice>> points;
    // The device is kept beside the position, since the numbers alone would not show that the last
    // point came from the mouse.
    const Subscription listening = input.Cursor.Point.OnPerformed.Subscribe(
        [&](const InputContext& context) { points.emplace_back(context.Value, context.Device); });
    const std::vector<InputEvent> frames{TouchEvent{0, TouchPhase::Began, {10, 20}},
                                         TouchEvent{1, TouchPhase::Began, {300, 300}},
                                         TouchEvent{0, TouchPhase::Moved, {15, 25}},
                                         TouchEvent{1, TouchPhase::Moved, {310, 300}},
                                         TouchEvent{0, TouchPhase::Ended, {15, 25}},
                                         TouchEvent{1, TouchPhase::Ended, {310, 300}},
                                         MouseMoveEvent{{500, 400}}};
    Step();
    for (const InputEvent& event : frames) {
        Input::Current().Push(event);
        Step();
    }
    // The second finger is the first once the first has gone.
    EXPECT_THAT(points, ElementsAre(std::pair{Vec2{10, 20}, InputDevice::Touchscreen},
                                    std::pair{Vec2{15, 25}, InputDevice::Touchscreen},
                                    std::pair{Vec2{310, 300}, InputDevice::Touchscreen},
                                    std::pair{Vec2{500, 400}, InputDevice::Mouse}));
}

} // namespace
} // namespace velmora

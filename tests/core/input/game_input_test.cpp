/*
 * Checks the game's action maps from two sides. The loaded asset is turned into text and compared
 * with a written table, and input events are then pushed to see the bound actions fire. On the
 * event side a bound path becomes concrete controls, a control becomes frames of events, and
 * callbacks record what came back. The tests reach the shared actions through the InputManager
 * singleton, and pushed events take effect in a Step, so the order of enabling, stepping,
 * subscribing and pushing matters.
 */
#include "core/input/input_manager.hpp"
#include "engine/data/data_node.hpp"
#include "engine/input/input.hpp"
#include "support/test_game.hpp"

#include <map>
#include <set>

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::UnorderedElementsAreArray;
using Actions = GameTest;

// One line for each action: its type, expected control, whether it reads its initial state, then its bindings, a
// composite as "Name=Kind" followed by its parts as "direction:path".
const std::map<std::string, std::vector<std::string>> kExpectedMaps{
    {"Player",
     {"Move Value Vector2 initial | <Gamepad>/leftStick | WASD=Dpad | up:<Keyboard>/w | up:<Keyboard>/upArrow | "
      "down:<Keyboard>/s | down:<Keyboard>/downArrow | left:<Keyboard>/a | left:<Keyboard>/leftArrow | "
      "right:<Keyboard>/d | right:<Keyboard>/rightArrow | <XRController>/{Primary2DAxis} | <Joystick>/stick",
      "Look Value Vector2 initial | <Gamepad>/rightStick | <Pointer>/delta | <Joystick>/{Hatswitch}",
      "Fire Button Button - | <Gamepad>/rightTrigger | <Mouse>/leftButton | <Touchscreen>/primaryTouch/tap | "
      "<Joystick>/trigger | <XRController>/{PrimaryAction}"}},
    {"BaseUI",
     {"Navigate PassThrough Vector2 - | Gamepad=2DVector | up:<Gamepad>/leftStick/up | up:<Gamepad>/rightStick/up | "
      "down:<Gamepad>/leftStick/down | down:<Gamepad>/rightStick/down | left:<Gamepad>/leftStick/left | "
      "left:<Gamepad>/rightStick/left | right:<Gamepad>/leftStick/right | right:<Gamepad>/rightStick/right | "
      "<Gamepad>/dpad | Joystick=2DVector | up:<Joystick>/stick/up | down:<Joystick>/stick/down | "
      "left:<Joystick>/stick/left | right:<Joystick>/stick/right | Keyboard=2DVector | up:<Keyboard>/w | "
      "up:<Keyboard>/upArrow | down:<Keyboard>/s | down:<Keyboard>/downArrow | left:<Keyboard>/a | "
      "left:<Keyboard>/leftArrow | right:<Keyboard>/d | right:<Keyboard>/rightArrow",
      "Submit Button  - | */{Submit}", "Cancel Button  - | */{Cancel}",
      "Point PassThrough Vector2 initial | <Mouse>/position | <Pen>/position | <Touchscreen>/touch*/position",
      "Click PassThrough Button initial | <Mouse>/leftButton | <Pen>/tip | <Touchscreen>/Press | "
      "<Touchscreen>/touch*/press | <XRController>/trigger | <Gamepad>/buttonSouth | <Gamepad>/rightStickPress | "
      "<Gamepad>/rightShoulder | <Gamepad>/rightTrigger",
      "ScrollWheel PassThrough Vector2 - | <Mouse>/scroll", "MiddleClick PassThrough Button - | <Mouse>/middleButton",
      "RightClick PassThrough Button - | <Mouse>/rightButton",
      "TrackedDevicePosition PassThrough Vector3 - | <XRController>/devicePosition",
      "TrackedDeviceOrientation PassThrough Quaternion - | <XRController>/deviceRotation"}},
    {"Gameplay",
     {"Escape Button  - | <Keyboard>/escape | <Gamepad>/start | <Gamepad>/buttonEast",
      "Click Button  - | <Gamepad>/buttonSouth | <Gamepad>/rightShoulder | <Mouse>/leftButton | <Touchscreen>/Press | "
      "<Gamepad>/rightStickPress | <Gamepad>/rightTrigger",
      "Scroll Value Vector2 initial | <Mouse>/scroll | <Gamepad>/rightStick",
      "Scroll_Click Button  - | <Mouse>/middleButton | <Gamepad>/rightStickPress",
      "BulkPurchase Button  - | <Keyboard>/ctrl | <Gamepad>/rightShoulder | <Touchscreen>/touch*/Press"}},
    {"Cursor",
     {"Point Value Vector2 initial | <Mouse>/position | <Touchscreen>/position",
      "Move Value Vector2 initial | <Gamepad>/leftStick | <Gamepad>/rightStick | <Gamepad>/dpad"}},
    {"UI",
     {"Click Button  - | <Gamepad>/buttonSouth | <Mouse>/leftButton | <Touchscreen>/Press | <Gamepad>/rightShoulder | "
      "<Gamepad>/rightTrigger"}},
    {"Tutorial",
     {"Click Button  - | <Gamepad>/buttonSouth | <Gamepad>/rightShoulder | <Mouse>/leftButton | <Touchscreen>/Press | "
      "<Gamepad>/rightStickPress | <Gamepad>/rightTrigger"}},
};

std::string Describe(const InputAction& action) {
    // Indexed by the enum's number, so these names must stand in the order of InputAction::Type. A
    // reordered or longer enum needs the same change here.
    constexpr std::array<std::string_view, 3> kTypes{"Button", "Value", "PassThrough"};
    std::string line = fmt::format("{} {} {} {}", action.Name(), kTypes[static_cast<int>(action.GetType())],
                                   action.ExpectedControlType(), action.ChecksInitialState() ? "initial" : "-");
    // A composite's own entry comes first and its parts follow as entries of their own, hence
    // "WASD=Dpad | up:<Keyboard>/w". The equals sign and the colon keep the two kinds apart in the
    // text.
    for (const InputBinding& binding : action.Bindings())
        line += " | " + (binding.IsComposite         ? binding.Name + "=" + binding.Path
                         : binding.IsPartOfComposite ? binding.Name + ":" + binding.Path
                                                     : binding.Path);
    return line;
}

// Compares whole descriptions, so a binding that was added, dropped, moved or retyped shows up as
// a difference in a line of text. What the text leaves out, namely ids, processors, groups and
// schemes, is checked beside it.
TEST_F(Actions, TheAssetHoldsEveryMapActionBindingAndSchemeInOrder) {
    GameInput& input = InputManager::Instance().GetGameInput();
    const InputActionAsset& asset = input.Asset();
    EXPECT_EQ(asset.Name(), "GameInput");
    EXPECT_EQ(asset.Version(), 1);

    std::vector<std::string> mapNames;
    std::set<std::string> ids;
    int identified = 0;
    // Empty ids go into the set as well, which is why two totals are needed. With one id missing,
    // identified stops at 122 while the set still reaches 123 by holding the empty string. With
    // one id repeated, identified is 123 and the set has 122.
    const auto count = [&](const std::string& id) {
        ids.insert(id);
        identified += id.empty() ? 0 : 1;
    };
    for (const InputActionMap& map : asset.Maps()) {
        mapNames.push_back(map.Name());
        count(map.Id());
        std::vector<std::string> lines;
        for (const InputAction& action : map.Actions()) {
            lines.push_back(Describe(action));
            count(action.Id());
            for (const InputBinding& binding : action.Bindings()) {
                count(binding.Id);
                // The Move action of the Cursor map is the one place where a processor is
                // expected; elsewhere the field has to be empty.
                EXPECT_EQ(binding.Processors,
                          map.Name() == "Cursor" && action.Name() == "Move" ? "NormalizeVector2" : "")
                    << binding.Path;
            }
        }
        // The lookup throws for a map that the table lacks, which fails the test. A map missing
        // from the asset would go unnoticed here, since the loop runs over the asset's own maps.
        EXPECT_THAT(lines, ElementsAreArray(kExpectedMaps.at(map.Name()))) << map.Name();
    }
    // kExpectedMaps is a std::map and sorts its keys, so it can vouch neither for the order of the
    // maps nor for their presence.
    EXPECT_THAT(mapNames, ElementsAre("Player", "BaseUI", "Gameplay", "Cursor", "UI", "Tutorial"));
    // 6 maps, 22 actions and 95 bindings, each with an id of its own.
    EXPECT_EQ(identified, 6 + 22 + 95);
    EXPECT_EQ(ids.size(), 6u + 22u + 95u);

    // The list runs through the Gameplay actions in asset order, with 3, 6, 2, 2 and 3 bindings,
    // so the sixteen expected entries line up with the table above. The first three belong to
    // Escape.
    std::vector<std::string> groups;
    for (const InputAction& action : input.Gameplay.Get().Actions())
        for (const InputBinding& binding : action.Bindings())
            groups.push_back(binding.Groups);
    EXPECT_THAT(groups,
                ElementsAre(";Mouse&Keyboard", ";Controller", ";Controller", ";Controller", ";Controller",
                            ";Mouse&Keyboard", ";Touch", ";Controller", ";Controller", ";Mouse&Keyboard", ";Controller",
                            ";Mouse&Keyboard", ";Controller", ";Mouse&Keyboard", ";Controller", ";Touch"));

    // Flattens a scheme into its name, binding group and device paths. The flags are checked on
    // the way, because the text would not show that a device had become optional or an
    // alternative.
    const auto devices = [](const InputControlScheme& scheme) {
        std::vector<std::string> paths;
        for (const InputControlScheme::Device& device : scheme.Devices) {
            EXPECT_FALSE(device.IsOptional || device.IsOr) << scheme.Name;
            paths.push_back(device.Path);
        }
        return scheme.Name + "/" + scheme.BindingGroup + ": " + fmt::format("{}", fmt::join(paths, " "));
    };
    EXPECT_EQ(devices(input.MouseKeyboardScheme()), "Mouse&Keyboard/Mouse&Keyboard: <Keyboard> <Mouse>");
    EXPECT_EQ(devices(input.ControllerScheme()), "Controller/Controller: <Gamepad>");
    EXPECT_EQ(devices(input.TouchScheme()), "Touch/Touch: <Touchscreen>");

    // Addresses are compared, not contents: the named members of GameInput must be the very
    // objects that a lookup returns. An action can be found by map and name, by id or by its bare
    // name. Scroll_Click suits the last case because one map alone has it, while Click occurs in
    // four.
    EXPECT_EQ(input.FindAction("Gameplay/Click"), &input.Gameplay.Click);
    EXPECT_EQ(input.FindAction(input.Tutorial.Click.Id()), &input.Tutorial.Click);
    EXPECT_EQ(input.FindAction("Scroll_Click"), &input.Gameplay.Scroll_Click);
    // Move exists in Player and in Cursor, so this shows that the map in the path is not ignored.
    // A failed lookup gives null unless the second argument asks for an exception.
    EXPECT_EQ(input.FindAction("Gameplay/Move"), nullptr);
    EXPECT_THROW(input.FindAction("Nowhere", true), std::out_of_range);
}

// Wraps a fragment of bindings in a minimal asset with one map and one action. The good fragment
// loads first and so vouches for the wrapper; a DataError after that comes from the fragment.
TEST_F(Actions, AMalformedAssetNamesItsFault) {
    const auto load = [](std::string_view bindings) {
        // Doubled braces come out of fmt::format as single ones, and the lone pair takes the
        // fragment.
        const std::string json = fmt::format(
            R"({{"maps": [{{"name": "M", "id": "m", "actions": [{{"name": "A", "type": "Button", "bindings": [{}]}}]}}]}})",
            bindings);
        return InputActionAsset(Input::Current(), json);
    };
    // A binding may be an object or a bare string. An unknown control is let through on a pen, and
    // a known one is found whatever its case.
    EXPECT_NO_THROW(load(R"({"id": "b", "path": "<Pen>/anything"}, "<Gamepad>/BUTTONSOUTH")"));
    // In order: an id that the map already uses, a control the mouse lacks, a device without its
    // angle brackets, an Invert processor, an unknown usage, a 1DAxis composite without parts, and
    // a part name that 2DVector does not have.
    for (const std::string_view bad :
         {R"({"id": "m", "path": "<Mouse>/leftButton"})", R"("<Mouse>/wobble")", R"("Mouse/leftButton")",
          R"({"path": "<Gamepad>/dpad", "processors": "Invert"})", R"("*/{Jump}")",
          R"({"composite": "1DAxis", "parts": []})",
          R"({"composite": "2DVector", "parts": [{"name": "forward", "path": "<Keyboard>/w"}]})"})
        EXPECT_THROW(load(bad), DataError) << bad;
}

// How a test presses one control, frame by frame, and lets it go again.
struct Actuation {
    // The events of one inner vector are pushed together and followed by a single Step, so a press
    // and its release need a vector each to be seen as two states.
    std::vector<std::vector<InputEvent>> Frames;
    // False for a position, which stays where it was put.
    bool Cancels = true;
};

// By control path in lower case, a finger's "touch*/" and "primaryTouch/" taken out. Positions differ from case to
// case, so that each case really moves them.
Actuation ActuationFor(const std::string& control, float seed) {
    // The caller passes the running number of the case: case 1 points at (101, 51) and case 2 at
    // (102, 52).
    const Vec2 spot{100.f + seed, 50.f + seed};
    const auto key = [](Key code) { return Actuation{{{KeyEvent{code, true}}, {KeyEvent{code, false}}}}; };
    const auto pad = [](PadButton button) {
        return Actuation{{{PadButtonEvent{button, true}}, {PadButtonEvent{button, false}}}};
    };
    // A stick has no release event, so it is let go by sending it an empty vector.
    const auto stick = [](PadStick which, Vec2 value) {
        return Actuation{{{PadStickEvent{which, value}}, {PadStickEvent{which, {}}}}};
    };
    const auto mouse = [](MouseButton button) {
        return Actuation{{{MouseButtonEvent{button, true}}, {MouseButtonEvent{button, false}}}};
    };
    const Actuation touch{{{TouchEvent{0, TouchPhase::Began, spot}}, {TouchEvent{0, TouchPhase::Ended, spot}}}};
    // The names are spelled as Lowered leaves them. A button newly bound in the asset needs an
    // entry here, or its case ends in the failure at the bottom.
    static const std::map<std::string, PadButton> kPadButtons{{"buttonsouth", PadButton::South},
                                                              {"buttoneast", PadButton::East},
                                                              {"start", PadButton::Start},
                                                              {"rightshoulder", PadButton::RightShoulder},
                                                              {"righttrigger", PadButton::RightTrigger},
                                                              {"rightstickpress", PadButton::RightStickPress}};
    static const std::map<std::string, Key> kKeys{{"w", Key::W},
                                                  {"a", Key::A},
                                                  {"s", Key::S},
                                                  {"d", Key::D},
                                                  {"uparrow", Key::Up},
                                                  {"downarrow", Key::Down},
                                                  {"leftarrow", Key::Left},
                                                  {"rightarrow", Key::Right},
                                                  {"escape", Key::Escape},
                                                  {"enter", Key::Enter},
                                                  {"ctrl", Key::Ctrl}};

    // Cuts at the first slash, so "<gamepad>/leftstick/up" gives the device "<gamepad>" and the
    // name "leftstick/up".
    const std::size_t slash = control.find('/');
    const std::string device = control.substr(0, slash);
    const std::string name = control.substr(slash + 1);
    if (device == "<keyboard>" && kKeys.contains(name))
        return key(kKeys.at(name));
    if (device == "<gamepad>") {
        if (kPadButtons.contains(name))
            return pad(kPadButtons.at(name));
        // The d-pad is bound as one control, so a press in one direction is enough to move it.
        if (name == "dpad")
            return pad(PadButton::Up);
        for (const auto& [stickName, which] :
             {std::pair{"leftstick", PadStick::Left}, std::pair{"rightstick", PadStick::Right}}) {
            // A stick bound as a whole is pushed diagonally, which moves both axes and lands about
            // 0.85 from the centre.
            if (name == stickName)
                return stick(which, {0.6f, 0.6f});
            // A bound direction is one part of the stick, so the push stays on a single axis and
            // leaves the other at zero.
            for (const auto& [direction, value] : std::map<std::string, Vec2>{
                     {"up", {0, .9f}}, {"down", {0, -.9f}}, {"left", {-.9f, 0}}, {"right", {.9f, 0}}})
                if (name == std::string(stickName) + "/" + direction)
                    return stick(which, value);
        }
    }
    if (device == "<mouse>") {
        if (name == "leftbutton")
            return mouse(MouseButton::Left);
        if (name == "rightbutton")
            return mouse(MouseButton::Right);
        if (name == "middlebutton")
            return mouse(MouseButton::Middle);
        // One frame with no counterpart: the wheel has no release event, and its turn is expected
        // to wear off in the idle frames that follow.
        if (name == "scroll")
            return {{{WheelEvent{{0.f, 1.f}}}}};
        if (name == "position")
            return {{{MouseMoveEvent{spot}}}, false};
        // The same event as for a position, yet Cancels stays true: the pointer keeps its place
        // while its movement drops to nothing.
        if (name == "delta")
            return {{{MouseMoveEvent{spot}}}};
    }
    if (device == "<touchscreen>") {
        if (name == "press" || name == "tap")
            return touch;
        // Borrows the finger's down and up, but the position outlives the touch, so no cancel is
        // expected.
        if (name == "position")
            return {touch.Frames, false};
        // A finger that has just landed has not moved yet, so a second frame shifts it by 9 along
        // x to produce a delta.
        if (name == "delta")
            return {{{TouchEvent{0, TouchPhase::Began, spot}},
                     {TouchEvent{0, TouchPhase::Moved, spot + Vec2{9.f, 0.f}}},
                     {TouchEvent{0, TouchPhase::Ended, spot + Vec2{9.f, 0.f}}}}};
    }
    // Marks the test as failed without stopping it; the empty result then sends no events.
    ADD_FAILURE() << "No way to press " << control;
    return {};
}

std::string Lowered(std::string text) {
    // std::tolower is undefined for negative values other than EOF, which a plain char may hold,
    // hence the unsigned char.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const std::string prefix : {"touch*/", "primarytouch/"})
        if (const auto at = text.find(prefix); at != text.npos)
            text.erase(at, prefix.size());
    return text;
}

// The concrete controls that a bound path stands for; none on a device that the game does not read.
std::vector<std::string> ControlsOf(const std::string& path) {
    // A usage in braces names a purpose and not a control, so the controls behind it are written
    // out and become a case each.
    if (path == "*/{Submit}")
        return {"<Keyboard>/enter", "<Gamepad>/buttonSouth"};
    if (path == "*/{Cancel}")
        return {"<Keyboard>/escape", "<Gamepad>/buttonEast"};
    // "<Pointer>" has nine characters, so substr(9) keeps the slash: "<Pointer>/delta" yields
    // "<Mouse>/delta" and "<Touchscreen>/delta".
    if (path.starts_with("<Pointer>/"))
        return {"<Mouse>" + path.substr(9), "<Touchscreen>" + path.substr(9)};
    for (const std::string_view unread : {"<Pen>", "<XRController>", "<Joystick>"})
        if (path.starts_with(unread))
            return {};
    return {path};
}

// The comparison respects case, so it must be given the path as bound and not as lowered. An
// unknown device throws, which fails the test.
InputDevice DeviceOf(const std::string& control) {
    for (const InputDevice device :
         {InputDevice::Keyboard, InputDevice::Mouse, InputDevice::Touchscreen, InputDevice::Gamepad})
        if (control.starts_with("<" + std::string(EnumName(device)) + ">"))
            return device;
    throw std::logic_error(control);
}

TEST_F(Actions, EveryBindingOnADeviceThatWeReadFiresItsActionAndNamesTheControl) {
    GameInput& input = InputManager::Instance().GetGameInput();
    int pressed = 0;
    for (const InputActionMap& map : input.Asset().Maps()) {
        for (const InputAction& constAction : map.Actions()) {
            // The loop sees const actions, and switching one needs the mutable object. It is
            // fetched by its full name because several maps have a Click.
            InputAction& action = *input.FindAction(map.Name() + "/" + constAction.Name());
            for (const InputBinding& binding : action.Bindings()) {
                // A composite's entry holds a kind in place of a control path; its parts come up
                // later in the same loop.
                if (binding.IsComposite)
                    continue;
                for (const std::string& control : ControlsOf(binding.Path)) {
                    SCOPED_TRACE(map.Name() + "/" + action.Name() + " from " + control);
                    // A value that reads its initial state fires as it wakes, from whatever an earlier case left.
                    action.Enable();
                    Step();
                    // Subscribing comes after that first Step, so leftovers from an earlier case
                    // are not recorded.
                    std::vector<InputContext> performed;
                    std::vector<std::string> named;
                    int started = 0;
                    int canceled = 0;
                    const Subscription onStarted = action.OnStarted.Subscribe([&] { ++started; });
                    const Subscription onCanceled = action.OnCanceled.Subscribe([&] { ++canceled; });
                    const Subscription onPerformed = action.OnPerformed.Subscribe([&](const InputContext& context) {
                        performed.push_back(context);
                        named.push_back(Lowered(std::string(context.Control)));
                    });
                    // The counter does double duty: it numbers the cases for the total at the end
                    // and seeds the position.
                    const Actuation actuation = ActuationFor(Lowered(control), static_cast<float>(++pressed));
                    for (const auto& frame : actuation.Frames) {
                        for (const InputEvent& event : frame)
                            Input::Current().Push(event);
                        Step();
                    }
                    // Idle frames, so that a wheel turn or a pointer delta can drop back before
                    // the cancels are counted.
                    Step(2);
                    // Taken before Disable, which itself cancels an action still in progress and
                    // would blur the 0 expected for a position that stays put.
                    const int canceledBeforeDisabling = canceled;
                    action.Disable();

                    // Leaves the test at once when nothing came, since front() on an empty vector
                    // is undefined.
                    ASSERT_FALSE(performed.empty());
                    EXPECT_EQ(performed.front().Device, DeviceOf(control));
                    // Two paths of one action may read the same finger, so the name is compared as Lowered makes it.
                    EXPECT_EQ(named.front(), Lowered(control));
                    // A value already in progress from its initial state does not start again.
                    if (action.GetType() != InputAction::Type::Value) {
                        // A button starts once for its press; a pass-through action is expected
                        // not to start.
                        EXPECT_EQ(started, action.GetType() == InputAction::Type::Button ? 1 : 0);
                    }
                    if (action.GetType() != InputAction::Type::PassThrough) {
                        EXPECT_EQ(canceledBeforeDisabling, actuation.Cancels ? 1 : 0);
                    }
                }
            }
        }
    }
    // Everything but the pen, XR and joystick bindings, with each usage and pointer binding counted per device.
    EXPECT_EQ(pressed, 80);
}

// A screen that closes on a button's press and hands the game its input back in the same frame: that press was the
// screen's, and only the next one is the game's.
TEST_F(Actions, APressInTheFrameThatWakesAnActionIsNotANewPressButTheNextOneIs) {
    InputAction& click = *InputManager::Instance().GetGameInput().FindAction("Gameplay/Click");
    click.Disable();
    Step();
    int started = 0;
    const Subscription onStarted = click.OnStarted.Subscribe([&] { ++started; });
    // The press is queued before Enable, and the next Step handles it in the action's first frame.
    Input::Current().Push(PadButtonEvent{PadButton::South, true});
    click.Enable();
    Step();
    // Holding the button for three more frames must not turn into a late start.
    Step(3);
    EXPECT_EQ(started, 0);
    // The release gets a Step of its own, so the action sees the button up before it goes down
    // again.
    Input::Current().Push(PadButtonEvent{PadButton::South, false});
    Step();
    Input::Current().Push(PadButtonEvent{PadButton::South, true});
    Step();
    EXPECT_EQ(started, 1);
}

} // namespace
} // namespace velmora

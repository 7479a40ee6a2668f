/*
 * Builds input actions from a JSON asset and raises their events from the state Input holds each
 * frame. The asset creates maps, maps create actions, and Bind resolves each written path into
 * controls with a Reader apiece, grouped into sources. Once loaded, the asset listens to OnFrame;
 * its Poll wakes newly enabled actions first and then polls them all. An action remembers the
 * source that drives it in _driver, which decides between OnStarted, OnPerformed and OnCanceled.
 * Enabling therefore takes effect at a later poll, whereas Disable cancels at once.
 */
#include "engine/input/input_actions.hpp"

#include "engine/base/guarded.hpp"
#include "engine/data/data_node.hpp"
#include "engine/input/input.hpp"

#include <set>

namespace velmora {
namespace {

using Reader = std::function<Vec2(const Input&)>;

struct Direction {
    std::string_view Name;
    Vec2 Vector;
    PadButton DpadButton;
};

constexpr std::array<Direction, 4> kDirections{{{"up", {0.f, 1.f}, PadButton::Up},
                                                {"down", {0.f, -1.f}, PadButton::Down},
                                                {"left", {-1.f, 0.f}, PadButton::Left},
                                                {"right", {1.f, 0.f}, PadButton::Right}}};

// Buttons report on x, where composites look for the strength of a push.
constexpr Vec2 AsValue(bool down) {
    return {down ? 1.f : 0.f, 0.f};
}

// Control paths ignore case, so "<Touchscreen>/Press" is "<Touchscreen>/press".
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

template <class Button>
Reader ButtonReader(std::optional<Button> button) {
    // An unknown name arrives as nullopt and leaves as an empty Reader, which Resolve turns into
    // an error or skips.
    if (!button)
        return nullptr;
    return [button](const Input& input) { return AsValue(input.Get(*button).IsDown); };
}

// The pointer's motion, counted only while this device moves it.
Reader PointerDeltaReader(InputDevice device) {
    return [device](const Input& input) {
        const Pointer& pointer = input.GetPointer();
        return pointer.Device == device ? pointer.Delta : Vec2{};
    };
}

Reader MouseReader(const std::string& control) {
    if (control == "position")
        return &Input::MousePosition;
    if (control == "scroll")
        return &Input::Wheel;
    if (control == "delta")
        return PointerDeltaReader(InputDevice::Mouse);
    // The index in this list becomes the MouseButton value, so both must keep the same order.
    constexpr std::array<std::string_view, 3> kButtons{"leftbutton", "rightbutton", "middlebutton"};
    const std::string_view button = control == "press" ? std::string_view("leftbutton") : std::string_view(control);
    const auto found = std::ranges::find(kButtons, button);
    return found == kButtons.end() ? nullptr : ButtonReader<MouseButton>(MouseButton(found - kButtons.begin()));
}

Reader TouchReader(std::string_view control) {
    // Every finger's position reads as the first finger's, the one that presses things.
    for (const std::string_view prefix : {"primarytouch/", "touch*/"})
        if (control.starts_with(prefix))
            control.remove_prefix(prefix.size());
    if (control == "position")
        return &Input::PrimaryTouchPosition;
    if (control == "press")
        return [](const Input& input) { return AsValue(!input.Touches().empty()); };
    if (control == "delta")
        return PointerDeltaReader(InputDevice::Touchscreen);
    if (control == "tap")
        // A tap fires as its finger lifts; a second finger makes it no tap.
        return [](const Input& input) {
            const Pointer& pointer = input.GetPointer();
            return AsValue(pointer.Device == InputDevice::Touchscreen && pointer.WentUp && !pointer.Cancelled);
        };
    return nullptr;
}

Reader GamepadReader(const std::string& control) {
    for (const auto& [name, stick] :
         {std::pair{"leftstick", PadStick::Left}, std::pair{"rightstick", PadStick::Right}}) {
        if (control == name)
            return [stick](const Input& input) { return input.Stick(stick); };
        // One direction of a stick reads like an analogue button.
        for (const Direction& direction : kDirections)
            if (control == std::string(name) + "/" + std::string(direction.Name))
                return [stick, vector = direction.Vector](const Input& input) {
                    // A stick at (0.3, 0.8) reads 0.8 for up and 0 for down.
                    return Vec2{std::max(Dot(input.Stick(stick), vector), 0.f), 0.f};
                };
    }
    if (control == "dpad")
        return [](const Input& input) {
            // Opposite buttons cancel, and up with right gives (1, 1), scaled to about (0.71,
            // 0.71) so that diagonals are no stronger.
            Vec2 sum;
            for (const Direction& direction : kDirections)
                sum += input.Get(direction.DpadButton).IsDown ? direction.Vector : Vec2{};
            return sum.Normalized();
        };
    return ButtonReader(PadButtonFromName(control));
}

// The control must be in lower case already, since the mouse, touch and stick names are compared
// exactly.
Reader ReaderFor(InputDevice device, const std::string& control) {
    switch (device) {
    case InputDevice::Mouse:
        return MouseReader(control);
    case InputDevice::Touchscreen:
        return TouchReader(control);
    case InputDevice::Gamepad:
        return GamepadReader(control);
    case InputDevice::Keyboard:
        return ButtonReader(KeyFromName(control));
    }
    return nullptr;
}

// "{Submit}" on any device stands for these.
struct Usage {
    std::string_view Name;
    InputDevice Device;
    std::string_view Control;
};

// Names are in lower case to match the lowered path, whereas controls keep their written spelling
// because it ends up in the control's path.
constexpr std::array<Usage, 4> kUsages{{{"submit", InputDevice::Keyboard, "enter"},
                                        {"submit", InputDevice::Gamepad, "buttonSouth"},
                                        {"cancel", InputDevice::Keyboard, "escape"},
                                        {"cancel", InputDevice::Gamepad, "buttonEast"}}};

std::string DevicePath(InputDevice device, std::string_view control) {
    return "<" + std::string(EnumName(device)) + ">/" + std::string(control);
}

template <class Range>
auto& FindNamed(Range& range, std::string_view name) {
    const auto found = std::ranges::find(range, name, [](const auto& item) -> std::string_view { return item.Name(); });
    if (found == range.end())
        throw std::out_of_range("The input asset has no '" + std::string(name) + "'");
    return *found;
}

} // namespace

std::vector<InputAction::Control> InputAction::Resolve(const DataNode& pathNode) {
    const auto path = pathNode.As<std::string>();
    // Only the first slash splits, so "<Gamepad>/leftStick/up" keeps "leftStick/up" as its
    // control.
    const std::size_t deviceEnd = path.find('/');
    pathNode.Require(deviceEnd != path.npos && deviceEnd > 0, "expected <Device>/control");
    const std::string_view device = std::string_view(path).substr(0, deviceEnd);
    const std::string_view written = std::string_view(path).substr(deviceEnd + 1);
    const std::string control = Lower(written);

    std::vector<InputDevice> devices;
    if (device == "*") {
        devices = {InputDevice::Keyboard, InputDevice::Mouse, InputDevice::Touchscreen, InputDevice::Gamepad};
    } else if (device == "<Pointer>") {
        devices = {InputDevice::Mouse, InputDevice::Touchscreen};
    } else {
        pathNode.Require(device.starts_with('<') && device.ends_with('>'), "expected <Device>/control");
        // A well-formed but unknown device is no error: the binding stays listed and simply gets
        // no control.
        const auto known = EnumFromName<InputDevice>(device.substr(1, device.size() - 2));
        if (!known)
            return {};
        devices = {*known};
    }

    std::vector<Control> controls;
    if (control.starts_with('{')) {
        pathNode.Require(control.ends_with('}'), "expected {Usage}");
        const std::string_view usage = std::string_view(control).substr(1, control.size() - 2);
        for (const Usage& entry : kUsages)
            if (entry.Name == usage && std::ranges::count(devices, entry.Device) > 0)
                controls.push_back({entry.Device, DevicePath(entry.Device, entry.Control),
                                    ReaderFor(entry.Device, Lower(entry.Control))});
        pathNode.Require(!controls.empty(), "unknown usage");
        return controls;
    }
    for (const InputDevice each : devices) {
        Reader read = ReaderFor(each, control);
        // A pointer path need not make sense on every kind of pointer.
        pathNode.Require(read != nullptr || devices.size() > 1, "unknown control");
        // With several devices the path is rebuilt for the one at hand, so "<Pointer>/scroll"
        // yields only "<Mouse>/scroll"; touch has no such control.
        if (read)
            controls.push_back({each, devices.size() > 1 ? DevicePath(each, written) : path, std::move(read),
                                control.ends_with("scroll") || control.ends_with("delta")});
    }
    pathNode.Require(!controls.empty(), "unknown control");
    return controls;
}

// Returns the source's value for this frame: a lone control's own vector, or the direction that a
// composite's parts add up to.
Vec2 InputAction::Source::Read(const Input& input) {
    if (Directions.empty()) {
        const Vec2 value = Controls.front().Read(input);
        return Normalizes ? value.Normalized() : value;
    }
    // The strongest push along each way wins, so opposite keys cancel and two keys for one way do not add up.
    Vec2 positive;
    Vec2 negative;
    std::optional<std::size_t> actuated;
    for (std::size_t part = 0; part < Controls.size(); ++part) {
        const float amount = Controls[part].Read(input).x;
        if (amount == 0.f)
            continue;
        const Vec2 push = Directions[part] * amount;
        positive = Max(positive, push);
        negative = Min(negative, push);
        actuated = actuated.value_or(part);
    }
    // Left alone when nothing pushes, so that Cancel can still name the part recorded while the
    // composite was held.
    if (actuated)
        Actuated = *actuated;
    // Strength is lost here: a single part at 0.3 still gives a vector of length 1.
    return (positive + negative).Normalized();
}

InputAction::InputAction(const DataNode& node)
    : _name(node.Get<std::string>("name")), _id(node.Get<std::string>("id", {})), _type(node.Get<Type>("type")),
      _expectedControlType(node.Get<std::string>("expectedControlType", {})),
      _checksInitialState(node.Get("initialStateCheck", false)) {
    for (const DataNode& binding : node["bindings"].Items())
        Bind(binding);
}

void InputAction::Bind(const DataNode& node) {
    // A bare string is a path with no id, name or groups.
    if (node.IsString()) {
        _bindings.push_back({.Path = node.As<std::string>()});
        // Each control becomes a source of its own, so that a key or a pad button can drive the
        // action alone.
        for (Control& control : Resolve(node))
            _sources.push_back({.Controls = {std::move(control)}});
        return;
    }

    InputBinding binding{.Id = node.Get<std::string>("id", {}),
                         .Name = node.Get<std::string>("name", {}),
                         .Groups = node.Get<std::string>("groups", {}),
                         .Processors = node.Get<std::string>("processors", {})};
    node.Require(binding.Processors.empty() || binding.Processors == "NormalizeVector2", "unknown processor");
    const bool normalizes = !binding.Processors.empty();

    if (!node.Has("composite")) {
        binding.Path = node.Get<std::string>("path");
        _bindings.push_back(std::move(binding));
        for (Control& control : Resolve(node["path"]))
            _sources.push_back({.Controls = {std::move(control)}, .Normalizes = normalizes});
        return;
    }

    // Every composite kind that we know makes one vector of four directions.
    binding.Path = node.Get<std::string>("composite");
    binding.IsComposite = true;
    node["composite"].Require(binding.Path == "2DVector" || binding.Path == "Dpad", "unknown composite");
    // The composite's own row holds its kind as the path and goes ahead of its parts, whose rows
    // follow in order.
    _bindings.push_back(std::move(binding));
    Source source;
    for (const DataNode& part : node["parts"].Items()) {
        const auto name = part.Get<std::string>("name");
        const auto direction = std::ranges::find(kDirections, name, &Direction::Name);
        part["name"].Require(direction != kDirections.end(), "expected up, down, left or right");
        _bindings.push_back({.Id = part.Get<std::string>("id", {}),
                             .Name = name,
                             .Path = part.Get<std::string>("path"),
                             .Groups = part.Get<std::string>("groups", {}),
                             .IsPartOfComposite = true});
        // A part may resolve to several controls, so its direction is repeated to keep Controls
        // and Directions matched index by index.
        for (Control& control : Resolve(part["path"])) {
            source.Controls.push_back(std::move(control));
            source.Directions.push_back(direction->Vector);
        }
    }
    // A composite whose devices are all unknown has no controls, and Read would call front() on an
    // empty list.
    if (!source.Controls.empty())
        _sources.push_back(std::move(source));
}

void InputAction::Disable() {
    // Both flags fall before the handlers run, and a cleared _awake also stops a Poll in progress
    // from raising OnPerformed.
    _enabled = _awake = false;
    Cancel();
}

// Updates every source, then raises at most one started and one performed event, or a cancel once
// nothing is held. Where several sources qualify, the last in binding order is used.
void InputAction::Poll(const Input& input) {
    // Bindings are followed even while asleep, so that a button held from before is not taken for a new press.
    const Source* moved = nullptr;
    const Source* held = nullptr;
    bool changed = false;
    for (Source& source : _sources) {
        const Vec2 value = source.Read(input);
        // Recorded before the zero test, since a control returning to zero is a change too.
        const bool differs = std::exchange(source.Value, value) != value;
        changed |= differs;
        if (value == Vec2{})
            continue;
        held = &source;
        // Equal deltas in two frames are two movements, so a delta counts as moved whenever it is
        // not zero.
        const bool isDelta = source.Directions.empty() && source.Controls.front().IsDelta;
        // A control that changed in the frame its action woke was pressed for what put the action to sleep.
        if ((differs && !_justWoke) || isDelta || (_justWoke && _checksInitialState))
            moved = &source;
    }
    if (!_awake)
        return;
    if (!held)
        return Cancel();
    // A button action performs once per hold. With Enter held, pressing South adds nothing, and
    // OnCanceled waits until both are up.
    if (_type == Type::Button && _driver)
        return;
    // When one control lets go, another that is still held takes over.
    const Source* source = moved ? moved : changed && _driver ? held : nullptr;
    // Without a driver, a control held since before the action woke stays silent, even when
    // another is let go.
    if (!source)
        return;

    const Control& control = source->ActuatedControl();
    const InputContext context{control.Device, source->Value, control.Path};
    // The driver is stored for PassThrough too, because Cancel needs it, and before OnStarted
    // runs, so that a handler that disables the action also gets its cancel.
    if (!std::exchange(_driver, source) && _type != Type::PassThrough)
        OnStarted(context);
    // An OnStarted handler may have disabled the action, which has then been canceled already.
    if (_awake)
        OnPerformed(context);
}

void InputAction::Cancel() {
    // Cleared before the event, so a handler that calls Disable again does not raise a second
    // cancel.
    if (const Source* driver = std::exchange(_driver, nullptr)) {
        const Control& control = driver->ActuatedControl();
        OnCanceled({control.Device, {}, control.Path});
    }
}

InputActionMap::InputActionMap(const DataNode& node)
    : _name(node.Get<std::string>("name")), _id(node.Get<std::string>("id", {})) {
    for (const DataNode& action : node["actions"].Items())
        _actions.emplace_back(action);
}

InputAction& InputActionMap::operator[](std::string_view action) {
    return FindNamed(_actions, action);
}

void InputActionMap::Enable() {
    std::ranges::for_each(_actions, &InputAction::Enable);
}

void InputActionMap::Disable() {
    std::ranges::for_each(_actions, &InputAction::Disable);
}

// True as soon as one action is enabled, so a partly enabled map counts too.
bool InputActionMap::IsEnabled() const {
    return std::ranges::any_of(_actions, &InputAction::IsEnabled);
}

InputActionAsset::InputActionAsset(const Input& input, std::string_view json) {
    const DataNode root = DataNode::Parse(json, "input actions", DataDialect::Content);
    _name = root.Get<std::string>("name", {});
    _version = root.Get("version", 0);
    for (const DataNode& map : root["maps"].Items())
        _maps.emplace_back(map);
    for (const DataNode& scheme :
         root.Has("controlSchemes") ? root["controlSchemes"].Items() : std::vector<DataNode>{}) {
        InputControlScheme& added = _controlSchemes.emplace_back();
        added.Name = scheme.Get<std::string>("name");
        // A scheme without a group of its own uses its name.
        added.BindingGroup = scheme.Get<std::string>("bindingGroup", added.Name);
        for (const DataNode& device : scheme["devices"].Items())
            added.Devices.push_back(
                {device.Get<std::string>("devicePath"), device.Get("isOptional", false), device.Get("isOR", false)});
    }

    // Ids share one namespace across maps, actions and bindings, though an empty one may repeat.
    // The set holds views, not copies, so this waits until the maps are filled.
    std::set<std::string_view> ids;
    const auto claim = [&ids, &root](const std::string& id) {
        root.Require(id.empty() || ids.insert(id).second, "repeats the id " + id);
    };
    for (const InputActionMap& map : _maps) {
        claim(map.Id());
        for (const InputAction& action : map.Actions()) {
            claim(action.Id());
            for (const InputBinding& binding : action.Bindings())
                claim(binding.Id);
        }
    }
    // Comes last, so that no frame reaches an asset still being built. The handler captures this
    // and the input by reference, so the asset must keep its address and the input must outlive
    // the listening.
    Listen(input.OnFrame, [this, &input] { Poll(input); });
}

InputActionMap& InputActionAsset::operator[](std::string_view map) {
    return FindNamed(_maps, map);
}

// With a slash, as in "Menu/Submit", only maps named Menu are searched for Submit; without one,
// each map is searched in turn. The first match by name or id wins.
InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) {
    const std::size_t slash = nameOrId.find('/');
    for (InputActionMap& map : _maps) {
        if (slash != nameOrId.npos && map.Name() != nameOrId.substr(0, slash))
            continue;
        const std::string_view name = slash == nameOrId.npos ? nameOrId : nameOrId.substr(slash + 1);
        for (InputAction& action : map._actions)
            if (action.Name() == name || action.Id() == nameOrId)
                return &action;
    }
    if (throwIfNotFound)
        throw std::out_of_range("The input asset has no action '" + std::string(nameOrId) + "'");
    return nullptr;
}

// Waking is a pass of its own. If a handler in the second pass enables an action, that action
// stays asleep until the next frame, so the Enter that opened a menu does not also submit it.
void InputActionAsset::Poll(const Input& input) {
    for (InputActionMap& map : _maps)
        for (InputAction& action : map._actions)
            action._justWoke = !std::exchange(action._awake, action._enabled) && action._enabled;
    for (InputActionMap& map : _maps)
        for (InputAction& action : map._actions)
            RunGuarded(action.Name(), [&] { action.Poll(input); });
}

} // namespace velmora

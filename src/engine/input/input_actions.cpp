#include "engine/input/input_actions.hpp"

#include "engine/base/guarded.hpp"
#include "engine/data/data_node.hpp"
#include "engine/input/input.hpp"

namespace velmora {
namespace {

using Reader = std::function<Vec2(const Input&)>;

struct Control {
    InputDevice Device;
    Reader Read;
    bool IsDelta = false;
};

struct Direction {
    std::string_view Name;
    Vec2 Vector;
    PadButton DpadButton;
};

constexpr std::array<Direction, 4> kDirections{{{"up", {0.f, 1.f}, PadButton::Up},
                                                {"down", {0.f, -1.f}, PadButton::Down},
                                                {"left", {-1.f, 0.f}, PadButton::Left},
                                                {"right", {1.f, 0.f}, PadButton::Right}}};

constexpr Vec2 AsValue(bool down) {
    return {down ? 1.f : 0.f, 0.f};
}

template <class Button>
Reader ButtonReader(std::optional<Button> button) {
    if (!button)
        return nullptr;
    return [button](const Input& input) { return AsValue(input.Get(*button).IsDown); };
}

Reader MouseReader(std::string_view control) {
    if (control == "position")
        return &Input::MousePosition;
    if (control == "scroll")
        return &Input::Wheel;
    constexpr std::array<std::string_view, 3> kButtons{"leftButton", "rightButton", "middleButton"};
    const auto button = std::ranges::find(kButtons, control);
    return button == kButtons.end() ? nullptr : ButtonReader<MouseButton>(MouseButton(button - kButtons.begin()));
}

Reader TouchReader(std::string_view control) {
    if (control == "position")
        return &Input::PrimaryTouchPosition;
    if (control == "press")
        return [](const Input& input) { return AsValue(!input.Touches().empty()); };
    return nullptr;
}

Reader GamepadReader(std::string_view control) {
    if (control == "leftStick" || control == "rightStick")
        return [stick = control == "leftStick" ? PadStick::Left : PadStick::Right](const Input& input) {
            return input.Stick(stick);
        };
    if (control == "dpad")
        return [](const Input& input) {
            Vec2 sum;
            for (const Direction& direction : kDirections)
                sum += input.Get(direction.DpadButton).IsDown ? direction.Vector : Vec2{};
            return sum.Normalized();
        };
    return ButtonReader(PadButtonFromName(control));
}

// "<Device>/control". Nothing for a device that we do not read; an unknown control of one that we do is a typo.
std::optional<Control> ReadControl(const DataNode& pathNode) {
    const auto path = pathNode.As<std::string>();
    const std::size_t deviceEnd = path.find(">/");
    pathNode.Require(path.starts_with('<') && deviceEnd != path.npos, "expected <Device>/control");
    const auto device = EnumFromName<InputDevice>(std::string_view(path).substr(1, deviceEnd - 1));
    if (!device)
        return std::nullopt;
    const std::string_view name = std::string_view(path).substr(deviceEnd + 2);
    const Reader read = *device == InputDevice::Mouse         ? MouseReader(name)
                        : *device == InputDevice::Touchscreen ? TouchReader(name)
                        : *device == InputDevice::Gamepad     ? GamepadReader(name)
                                                              : ButtonReader(KeyFromName(name));
    pathNode.Require(read != nullptr, "unknown control");
    return Control{*device, read, name == "scroll"};
}

// Buttons, listed by direction, that together make one vector.
std::optional<Control> ReadComposite(const DataNode& node) {
    std::vector<std::pair<Vec2, Control>> parts;
    for (const Direction& direction : kDirections)
        for (const DataNode& path : node[direction.Name].Items())
            if (const auto control = ReadControl(path))
                parts.emplace_back(direction.Vector, *control);
    if (parts.empty())
        return std::nullopt;
    return Control{parts.front().second.Device, [parts](const Input& input) {
                       Vec2 positive;
                       Vec2 negative;
                       for (const auto& [vector, control] : parts) {
                           const Vec2 push = vector * control.Read(input).x;
                           positive = Max(positive, push);
                           negative = Min(negative, push);
                       }
                       return (positive + negative).Normalized();
                   }};
}

template <class Range>
auto& FindNamed(Range& range, std::string_view name) {
    const auto found = std::ranges::find(range, name, [](const auto& item) -> std::string_view { return item.Name(); });
    if (found == range.end())
        throw std::out_of_range("The input asset has no '" + std::string(name) + "'");
    return *found;
}

} // namespace

InputAction::InputAction(const DataNode& node)
    : _name(node.Get<std::string>("name")), _type(node.Get<Type>("type")),
      _checksInitialState(node.Get("initialStateCheck", false)) {
    for (const DataNode& binding : node["bindings"].Items())
        Bind(binding);
}

void InputAction::Bind(const DataNode& node) {
    std::optional<Control> control = node.IsString()         ? ReadControl(node)
                                     : node.Has("composite") ? ReadComposite(node["composite"])
                                                             : ReadControl(node["path"]);
    if (!control)
        return;
    if (node.IsObject() && node.Has("processor")) {
        node.Require(node.Get<std::string>("processor") == "NormalizeVector2", "unknown processor");
        control->Read = [read = control->Read](const Input& input) { return read(input).Normalized(); };
    }
    _bindings.push_back({control->Device, control->Read, control->IsDelta, {}});
}

void InputAction::Disable() {
    _enabled = _awake = false;
    Cancel();
}

void InputAction::Poll(const Input& input) {
    // Bindings are followed even while asleep, so that a button held from before is not taken for a new press.
    const Binding* moved = nullptr;
    const Binding* held = nullptr;
    bool changed = false;
    for (Binding& binding : _bindings) {
        const Vec2 value = binding.Read(input);
        const bool differs = std::exchange(binding.Value, value) != value;
        changed |= differs;
        if (value == Vec2{})
            continue;
        held = &binding;
        if (differs || binding.IsDelta || (_justWoke && _checksInitialState))
            moved = &binding;
    }
    if (!_awake)
        return;
    if (!held)
        return Cancel();
    if (_type == Type::Button && _driver)
        return;
    // When one control lets go, another that is still held takes over.
    const Binding* source = moved ? moved : changed && _driver ? held : nullptr;
    if (!source)
        return;

    const InputContext context{source->Device, source->Value};
    if (!std::exchange(_driver, source->Device) && _type != Type::PassThrough)
        OnStarted(context);
    if (_awake)
        OnPerformed(context);
}

void InputAction::Cancel() {
    if (const auto device = std::exchange(_driver, std::nullopt))
        OnCanceled({*device, {}});
}

InputActionMap::InputActionMap(const DataNode& node) : _name(node.Get<std::string>("name")) {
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

bool InputActionMap::IsEnabled() const {
    return std::ranges::any_of(_actions, &InputAction::IsEnabled);
}

InputActionAsset::InputActionAsset(const Input& input, std::string_view json) {
    for (const DataNode& map : DataNode::Parse(json, "input actions", DataDialect::Content)["maps"].Items())
        _maps.emplace_back(map);
    Listen(input.OnFrame, [this, &input] { Poll(input); });
}

InputActionMap& InputActionAsset::operator[](std::string_view map) {
    return FindNamed(_maps, map);
}

void InputActionAsset::Poll(const Input& input) {
    for (InputActionMap& map : _maps)
        for (InputAction& action : map._actions)
            action._justWoke = !std::exchange(action._awake, action._enabled) && action._enabled;
    for (InputActionMap& map : _maps)
        for (InputAction& action : map._actions)
            RunGuarded(action.Name(), [&] { action.Poll(input); });
}

} // namespace velmora

/*
 * Translate takes one SDL event at a time, converts its codes and positions into the engine's own
 * types and pushes the result into Input; whatever has no counterpart is dropped. Gamepad axes and
 * connections pass through Gamepads, which keeps the open pads and the last stick positions.
 * Rumble runs the other way, from haptic pulses out to the pads. Update stands apart from the
 * events: it brings SDL's text input into line with what Input wants.
 */
#include "engine/input/sdl_input.hpp"

#include "engine/haptics/haptics.hpp"
#include "engine/input/input.hpp"

#include <SDL.h>

#include <algorithm>
#include <map>

namespace velmora {
namespace {

// The part of a trigger's travel at which MoveAxis reports it as pressed: a position of 16384 out
// of 32767 is down, 16383 is not.
constexpr float kTriggerPressPoint = 0.5f;

// Android's back button shares Escape, and the paired Ctrl and Enter keys become one each. A key
// without a case gives nothing, and Translate then pushes no event.
std::optional<Key> ToKey(const SDL_Keysym& key) {
    // Scan codes keep W, A, S and D in their places on any layout.
    switch (key.scancode) {
        // clang-format off
    case SDL_SCANCODE_ESCAPE: case SDL_SCANCODE_AC_BACK: return Key::Escape;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return Key::Ctrl;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    default: return std::nullopt;
        // clang-format on
    }
}

std::optional<MouseButton> ToMouseButton(Uint8 button) {
    switch (button) {
        // clang-format off
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return std::nullopt;
        // clang-format on
    }
}

// SDL names the face buttons by letter and the engine by place, so A becomes South. The triggers
// have no case because SDL reports them as axes, which MoveAxis turns into buttons.
std::optional<PadButton> ToPadButton(Uint8 button) {
    switch (button) {
        // clang-format off
    case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::North;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Select;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStickPress;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStickPress;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    default: return std::nullopt;
        // clang-format on
    }
}

// Whatever is neither down nor up counts as movement, which holds because Translate passes only
// the three finger events.
TouchPhase ToTouchPhase(Uint32 type) {
    return type == SDL_FINGERDOWN ? TouchPhase::Began : type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
}

} // namespace

class SdlInput::Gamepads {
public:
    // Without the subsystem no gamepad ever appears, which is not an error.
    Gamepads() : _started(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}
    // The pads must close while the subsystem is still running. Members are destroyed after this
    // body, so without the explicit clear they would close too late. SDL counts the starts of a
    // subsystem, so only a start that succeeded is paired with a quit.
    ~Gamepads() {
        _open.clear();
        if (_started)
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // An added event carries a device index, which can shift as devices come and go. The pad is
    // therefore stored under its instance id, the number that a removed event carries. A pad that
    // fails to open is left out, but the current state is still reported.
    InputEvent Connect(int deviceIndex) {
        if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex))
            _open.emplace(SDL_JoystickGetDeviceInstanceID(deviceIndex), Pad(pad, SDL_GameControllerClose));
        return Connection();
    }

    InputEvent Disconnect(SDL_JoystickID id) {
        _open.erase(id);
        return Connection();
    }

    InputEvent MoveAxis(Uint8 axis, Sint16 position) {
        // SDL's range runs from -32768 to 32767, so the lowest position would fall just below -1
        // without the max.
        const float value = std::max(-1.f, static_cast<float>(position) / SDL_JOYSTICK_AXIS_MAX);
        // Each movement of a trigger makes an event, so the same Down state can be sent many times
        // in a row.
        if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
            return PadButtonEvent{axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? PadButton::LeftTrigger
                                                                          : PadButton::RightTrigger,
                                  value >= kTriggerPressPoint};
        const bool isLeft = axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY;
        // SDL reports one axis at a time, so the other is remembered here to send the whole stick.
        // All open pads share this pair.
        Vec2& stick = isLeft ? _leftStick : _rightStick;
        // SDL's y grows downward while the engine's sticks point up, hence the minus: a stick
        // pushed fully up arrives as -32768 and leaves as y = 1.
        if (axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_RIGHTX)
            stick.x = value;
        else
            stick.y = -value;
        return PadStickEvent{isLeft ? PadStick::Left : PadStick::Right, stick};
    }

    void Rumble(const HapticPulse& pulse) {
        // SDL takes strengths up to 0xffff, so Low and High have to lie between 0 and 1; 0.5
        // becomes 32767, as the cast drops the fraction.
        constexpr float kFullStrength = 0xffff;
        for (auto& [id, pad] : _open)
            SDL_GameControllerRumble(pad.get(), static_cast<Uint16>(pulse.Low * kFullStrength),
                                     static_cast<Uint16>(pulse.High * kFullStrength), pulse.Milliseconds);
    }

private:
    using Pad = std::unique_ptr<SDL_GameController, decltype(&SDL_GameControllerClose)>;

    // Any change among the pads recentres both sticks, since a pad pulled out in mid-push never
    // sends its return to zero.
    InputEvent Connection() {
        _leftStick = _rightStick = Vec2{};
        return PadConnectionEvent{!_open.empty()};
    }

    bool _started;
    // Owns the pads: erasing an entry closes its controller.
    std::map<SDL_JoystickID, Pad> _open;
    Vec2 _leftStick;
    Vec2 _rightStick;
};

SdlInput::SdlInput(Input& input) : _input(input), _gamepads(std::make_unique<Gamepads>()) {
    // Each device speaks only for itself; otherwise one tap would arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    _onPulse = Haptics::Current().OnPulse.Subscribe([this](const HapticPulse& pulse) {
        // A pad lying on the desk should not rattle while the player uses the mouse.
        if (_input.GetPointer().Device == InputDevice::Gamepad)
            _gamepads->Rumble(pulse);
    });
}

// Defined here, where Gamepads is complete, because its unique_ptr needs the full type to destroy
// it.
SdlInput::~SdlInput() = default;

void SdlInput::Translate(const SDL_Event& event, Vec2 windowPoints, Vec2 windowPixels) {
    // Pixels per point. A window of 800 by 600 points and 1600 by 1200 pixels gives (2, 2), so the
    // mouse at (100, 50) lands on (200, 100). Max prevents a division by zero when the window has
    // no size.
    const Vec2 density = windowPixels / Max(windowPoints, {1.f, 1.f});
    switch (event.type) {
    case SDL_MOUSEMOTION:
        _input.Push(MouseMoveEvent{Vec2Int{event.motion.x, event.motion.y}.ToVec2() * density});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (const auto button = ToMouseButton(event.button.button))
            _input.Push(MouseButtonEvent{*button, event.type == SDL_MOUSEBUTTONDOWN});
        break;
    case SDL_MOUSEWHEEL:
        _input.Push(WheelEvent{{event.wheel.preciseX, event.wheel.preciseY}});
        break;
    // SDL gives finger positions as fractions of the window, so they scale with its pixels and not
    // with density: 0.5 of 1600 is 800.
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // Track pads report fingers too, but their positions are not places on the screen.
        if (SDL_GetTouchDeviceType(event.tfinger.touchId) != SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE &&
            SDL_GetTouchDeviceType(event.tfinger.touchId) != SDL_TOUCH_DEVICE_INDIRECT_RELATIVE)
            _input.Push(TouchEvent{event.tfinger.fingerId, ToTouchPhase(event.type),
                                   Vec2{event.tfinger.x, event.tfinger.y} * windowPixels});
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (const auto key = ToKey(event.key.keysym))
            _input.Push(KeyEvent{*key, event.type == SDL_KEYDOWN});
        break;
    case SDL_TEXTINPUT:
        _input.Push(TextEvent{event.text.text});
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const auto button = ToPadButton(event.cbutton.button))
            _input.Push(PadButtonEvent{*button, event.type == SDL_CONTROLLERBUTTONDOWN});
        break;
    case SDL_CONTROLLERAXISMOTION:
        _input.Push(_gamepads->MoveAxis(event.caxis.axis, event.caxis.value));
        break;
    case SDL_CONTROLLERDEVICEADDED:
        _input.Push(_gamepads->Connect(event.cdevice.which));
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        _input.Push(_gamepads->Disconnect(event.cdevice.which));
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            _input.Push(ReleaseAllEvent{});
        break;
    default:
        break;
    }
}

// SDL is called only when the wish and its state differ, so text input is not restarted every
// frame.
void SdlInput::Update() {
    if (_input.WantsText == static_cast<bool>(SDL_IsTextInputActive()))
        return;
    if (_input.WantsText)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

} // namespace velmora

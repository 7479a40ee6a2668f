/*
 * Turns queued events into one consistent state per frame. BeginFrame clears the per-frame flags,
 * deltas and text, then applies events in order until one returns false; that event and those
 * behind it stay queued for the next frame. Mouse, touch and gamepad handlers also feed one shared
 * pointer through MovePointer, PressPointer and CancelPointer. Listeners of OnFrame run last and
 * so see the finished state.
 */
#include "engine/input/input.hpp"

#include <algorithm>

namespace velmora {
namespace {

constexpr float kStickDeadZone = 0.2f;
constexpr std::array kPadClickButtons{PadButton::South, PadButton::RightShoulder, PadButton::RightTrigger,
                                      PadButton::RightStickPress};

// False when the button has already changed this frame.
bool Set(ButtonState& button, bool down) {
    // A repeat counts as handled, which is how a held key's repeated down events still add key
    // strokes.
    if (button.IsDown == down)
        return true;
    // A press and its release queued together take two frames: the press sets WentDown now, and
    // the release waits until Settle has cleared it.
    if (button.WentDown || button.WentUp)
        return false;
    button = {.IsDown = down, .WentDown = down, .WentUp = !down};
    return true;
}

void Settle(std::span<ButtonState> buttons) {
    for (ButtonState& button : buttons)
        button.WentDown = button.WentUp = false;
}

void Release(std::span<ButtonState> buttons) {
    for (ButtonState& button : buttons)
        if (button.IsDown)
            button = {.WentUp = true};
}

} // namespace

void Input::BeginFrame() {
    Settle(_mouseButtons);
    Settle(_keys);
    Settle(_padButtons);
    _pointer.WentDown = _pointer.WentUp = _pointer.Cancelled = false;
    _pointer.Delta = _wheel = Vec2{};
    _typedText.clear();
    _keyStrokes.clear();

    while (!_queue.empty() && std::visit([this](const auto& event) { return Apply(event); }, _queue.front()))
        _queue.pop_front();
    OnFrame.Invoke();
}

void Input::SteerPointer(Vec2 position) {
    MovePointer(InputDevice::Gamepad, position);
}

void Input::PlacePointer(Vec2 position) {
    if (!_pointer.IsDown)
        _pointer.Position = position;
}

bool Input::Apply(const MouseMoveEvent& event) {
    // A press or release is seen where it happened, not where the mouse went afterwards.
    if (PointerChanged())
        return false;
    _mousePosition = event.Position;
    MovePointer(InputDevice::Mouse, event.Position);
    return true;
}

bool Input::Apply(const MouseButtonEvent& event) {
    const bool isPointer = event.Button == MouseButton::Left;
    // Set comes last because it alters the button, and an event that has to wait must leave no
    // trace.
    if ((isPointer && PointerChanged()) || !Set(_mouseButtons[static_cast<std::size_t>(event.Button)], event.Down))
        return false;
    if (isPointer) {
        // A gamepad may have moved the pointer since, so the click first brings it back to the
        // mouse.
        MovePointer(InputDevice::Mouse, _mousePosition);
        PressPointer(InputDevice::Mouse, event.Down);
    }
    return true;
}

bool Input::Apply(const WheelEvent& event) {
    _wheel += event.Steps;
    return true;
}

bool Input::Apply(const TouchEvent& event) {
    if (PointerChanged())
        return false;
    auto touch = std::ranges::find(_touches, event.Finger, &Touch::Finger);
    if (touch == _touches.end()) {
        // A finger that is not listed, such as one still down after ReleaseAllEvent cleared the
        // list, is ignored until it lands anew.
        if (event.Phase != TouchPhase::Began)
            return true;
        touch = _touches.insert(touch, {event.Finger, event.Position});
    }
    touch->Position = event.Position;

    // Taken before the erase below, which invalidates the iterator.
    const bool isPrimary = touch == _touches.begin();
    if (isPrimary) {
        _primaryTouchPosition = event.Position;
        MovePointer(InputDevice::Touchscreen, event.Position);
    }
    if (event.Phase == TouchPhase::Began) {
        if (isPrimary) {
            // MovePointer has just counted the jump from the pointer's last place as motion.
            _pointer.Delta = Vec2{};
            PressPointer(InputDevice::Touchscreen, true);
        } else {
            CancelPointer();
        }
    } else if (event.Phase == TouchPhase::Ended) {
        _touches.erase(touch);
        if (isPrimary)
            PressPointer(InputDevice::Touchscreen, false);
    }
    return true;
}

bool Input::Apply(const KeyEvent& event) {
    // Strokes and text are kept apart, so their order survives only if they do not share a frame.
    if (!_typedText.empty() || !Set(_keys[static_cast<std::size_t>(event.Code)], event.Down))
        return false;
    if (event.Down)
        _keyStrokes.push_back(event.Code);
    return true;
}

bool Input::Apply(const TextEvent& event) {
    if (!_keyStrokes.empty())
        return false;
    _typedText += event.Text;
    return true;
}

bool Input::Apply(const PadButtonEvent& event) {
    const bool isPointer = std::ranges::count(kPadClickButtons, event.Button) > 0;
    if ((isPointer && PointerChanged()) || !Set(_padButtons[static_cast<std::size_t>(event.Button)], event.Down))
        return false;
    // The pointer stays down while one click button is held: with South and RightTrigger down,
    // letting go of South releases nothing.
    if (isPointer)
        PressPointer(InputDevice::Gamepad,
                     std::ranges::any_of(kPadClickButtons, [this](PadButton button) { return Get(button).IsDown; }));
    return true;
}

bool Input::Apply(const PadStickEvent& event) {
    // A value of (0.1, 0.1) has length 0.14 and reads as zero, while one beyond 0.2 passes
    // unscaled.
    _sticks[static_cast<std::size_t>(event.Stick)] = event.Value.Length() < kStickDeadZone ? Vec2{} : event.Value;
    return true;
}

bool Input::Apply(const PadConnectionEvent& event) {
    _gamepadConnected = event.AnyConnected;
    // An unplugged pad sends no releases.
    Release(_padButtons);
    _sticks.fill(Vec2{});
    if (_pointer.Device == InputDevice::Gamepad)
        CancelPointer();
    return true;
}

bool Input::Apply(const ReleaseAllEvent&) {
    if (PointerChanged())
        return false;
    Release(_mouseButtons);
    Release(_keys);
    Release(_padButtons);
    _sticks.fill(Vec2{});
    _touches.clear();
    CancelPointer();
    return true;
}

void Input::MovePointer(InputDevice device, Vec2 position) {
    // The device that holds the pointer down keeps it until it lets go.
    if (_pointer.IsDown && _pointer.Device != device)
        return;
    _pointer.Device = device;
    _pointer.Delta += position - _pointer.Position;
    _pointer.Position = position;
}

void Input::PressPointer(InputDevice device, bool down) {
    // A held pointer heeds only the device that holds it, and a free one ignores releases, such as
    // a finger lifting after its press was cancelled.
    if (_pointer.IsDown ? _pointer.Device != device : !down)
        return;
    _pointer.Device = device;
    // This assigns only the ButtonState part, so position, delta and device survive.
    Set(_pointer, down);
}

void Input::CancelPointer() {
    if (!_pointer.IsDown)
        return;
    _pointer.IsDown = _pointer.WentDown = false;
    _pointer.WentUp = _pointer.Cancelled = true;
}

} // namespace velmora

// The state of touch, mouse, keyboard and gamepad during the current frame; all of them are live together.
#pragma once

#include "engine/base/event.hpp"
#include "engine/engine.hpp"
#include "engine/input/input_event.hpp"
#include "engine/math/vector.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

struct ButtonState {
    bool IsDown = false;
    bool WentDown = false; // during this frame
    bool WentUp = false;
};

struct Touch {
    std::int64_t Finger;
    Vec2 Position;
};

// The one pointer that presses things: the first finger, the left mouse button, or a gamepad's click buttons.
struct Pointer : ButtonState {
    Vec2 Position;
    Vec2 Delta; // zero on the frame a finger lands
    InputDevice Device = InputDevice::Mouse;
    bool Cancelled = false; // with WentUp: a second finger or a focus loss ended the press, so it is no click

    // A lifted finger hovers over nothing, whereas a mouse or gamepad pointer stays where it is.
    bool IsHovering() const { return Device != InputDevice::Touchscreen || IsDown || WentUp; }
};

class Input : public System {
public:
    static Input& Current() { return Engine::Get<Input>(); }

    // Queues an event for the next frame. The window and the playtest tool both enter here.
    void Push(InputEvent event) { _queue.push_back(std::move(event)); }

    // Applies the queue. A button changes at most once a frame and the rest waits, so no quick tap goes unseen.
    void BeginFrame() override;

    const Pointer& GetPointer() const { return _pointer; }
    // For the cursor, which moves the pointer by stick.
    void SteerPointer(Vec2 position);
    // For a drawn cursor that starts somewhere of its own: the pointer stands there, no device having moved it, so
    // that a press without a place of its own (a pad's) lands under the cursor.
    void PlacePointer(Vec2 position);

    Vec2 MousePosition() const { return _mousePosition; }
    Vec2 Wheel() const { return _wheel; }
    // The fingers that are down, oldest first.
    std::span<const Touch> Touches() const { return _touches; }
    // Where the first finger is, or last was.
    Vec2 PrimaryTouchPosition() const { return _primaryTouchPosition; }
    Vec2 Stick(PadStick stick) const { return _sticks[static_cast<std::size_t>(stick)]; }
    bool IsGamepadConnected() const { return _gamepadConnected; }

    const ButtonState& Get(MouseButton button) const { return _mouseButtons[static_cast<std::size_t>(button)]; }
    const ButtonState& Get(Key key) const { return _keys[static_cast<std::size_t>(key)]; }
    const ButtonState& Get(PadButton button) const { return _padButtons[static_cast<std::size_t>(button)]; }

    // For text fields: this frame's typed text, and its key strokes with repeats.
    const std::string& TypedText() const { return _typedText; }
    std::span<const Key> KeyStrokes() const { return _keyStrokes; }
    // Set by a text field while it is edited, so that a phone shows its keyboard.
    bool WantsText = false;

    // Raised by BeginFrame once the frame's state is in place.
    Event<> OnFrame;

private:
    // Each returns false when its event has to wait for the next frame.
    bool Apply(const MouseMoveEvent& event);
    bool Apply(const MouseButtonEvent& event);
    bool Apply(const WheelEvent& event);
    bool Apply(const TouchEvent& event);
    bool Apply(const KeyEvent& event);
    bool Apply(const TextEvent& event);
    bool Apply(const PadButtonEvent& event);
    bool Apply(const PadStickEvent& event);
    bool Apply(const PadConnectionEvent& event);
    bool Apply(const ReleaseAllEvent& event);

    bool PointerChanged() const { return _pointer.WentDown || _pointer.WentUp; }
    void MovePointer(InputDevice device, Vec2 position);
    void PressPointer(InputDevice device, bool down);
    void CancelPointer();

    std::deque<InputEvent> _queue;
    Pointer _pointer;
    Vec2 _mousePosition;
    Vec2 _wheel;
    Vec2 _primaryTouchPosition;
    std::vector<Touch> _touches;
    std::array<ButtonState, static_cast<std::size_t>(MouseButton::Count)> _mouseButtons{};
    std::array<ButtonState, static_cast<std::size_t>(Key::Count)> _keys{};
    std::array<ButtonState, static_cast<std::size_t>(PadButton::Count)> _padButtons{};
    std::array<Vec2, static_cast<std::size_t>(PadStick::Count)> _sticks{};
    std::string _typedText;
    std::vector<Key> _keyStrokes;
    bool _gamepadConnected = false;
};

} // namespace velmora

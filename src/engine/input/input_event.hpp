// What the player did, in the engine's own terms. Positions are window pixels from the top left; sticks point y up.
#pragma once

#include "engine/math/vector.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace velmora {

enum class InputDevice { Touchscreen, Mouse, Keyboard, Gamepad };

enum class MouseButton { Left, Right, Middle, Count };

enum class Key {
    Escape,
    Enter,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Ctrl,
    W,
    A,
    S,
    D,
    Count
};

enum class PadButton {
    South,
    East,
    West,
    North,
    Start,
    Select,
    LeftShoulder,
    RightShoulder,
    LeftTrigger,
    RightTrigger,
    LeftStickPress,
    RightStickPress,
    Up,
    Down,
    Left,
    Right,
    Count
};

enum class PadStick { Left, Right, Count };

enum class TouchPhase { Began, Moved, Ended };

struct MouseMoveEvent {
    Vec2 Position;
};
struct MouseButtonEvent {
    MouseButton Button;
    bool Down;
};
struct WheelEvent {
    Vec2 Steps; // y is positive away from the player
};
struct TouchEvent {
    std::int64_t Finger;
    TouchPhase Phase;
    Vec2 Position;
};
struct KeyEvent {
    Key Code;
    bool Down; // sent again while the key repeats
};
struct TextEvent {
    std::string Text; // UTF-8
};
struct PadButtonEvent {
    PadButton Button;
    bool Down;
};
struct PadStickEvent {
    PadStick Stick;
    Vec2 Value;
};
struct PadConnectionEvent {
    bool AnyConnected;
};
// The window lost focus, so the releases of whatever is held may never arrive.
struct ReleaseAllEvent {};

using InputEvent = std::variant<MouseMoveEvent, MouseButtonEvent, WheelEvent, TouchEvent, KeyEvent, TextEvent,
                                PadButtonEvent, PadStickEvent, PadConnectionEvent, ReleaseAllEvent>;

// Names as binding paths spell them, in any case: "escape", "upArrow", "buttonSouth", "dpad/up".
std::optional<Key> KeyFromName(std::string_view name);
std::optional<PadButton> PadButtonFromName(std::string_view name);

} // namespace velmora

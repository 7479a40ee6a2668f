/*
 * Plays gestures on a running game by pushing input events and stepping the rig's frames around
 * them. Tap and Hold are short forms of Drag, which hovers, presses, moves and releases through
 * helpers that turn each step into mouse, touch or gamepad events by the current device. Send is
 * the one way to the input and steps no frame itself, so each gesture steps the frames that the
 * game needs to see it. Fidget picks one of these gestures by chance and returns it as text.
 */
#include "playtest/hands.hpp"

#include "engine/input/input.hpp"
#include "engine/input/press_targets.hpp"
#include "engine/math/math.hpp"

#include <fmt/format.h>

namespace velmora::playtest {
namespace {

constexpr float kTapSeconds = 0.07f;
constexpr int kSettleFrames = 2;
constexpr float kPinchSeconds = 0.3f;
constexpr float kLongestSteerSeconds = 30.f;
// Steering stops anywhere within this distance, so a gamepad press can land up to 8 pixels from
// the point asked for.
constexpr float kSteerTolerancePixels = 8.f;

} // namespace

void Hands::Use(InputDevice device) {
    _device = device;
    if (device == InputDevice::Gamepad)
        ConnectGamepad();
}

void Hands::Hover(Vec2 point) {
    // A finger cannot hover, so the mouse stands in for it.
    if (_device == InputDevice::Gamepad)
        Steer(point);
    else
        Send(MouseMoveEvent{point});
    _rig.Step(kSettleFrames);
}

void Hands::Tap(Vec2 point) {
    Hold(point, kTapSeconds);
}

// With both ends equal, Drag sends no moves between the press and the release.
void Hands::Hold(Vec2 point, float seconds) {
    Drag(point, point, seconds);
}

// The last move lands exactly on `to`: over 4 frames the pointer goes to 1/4, 1/2, 3/4 and then
// the whole way. `beforeRelease` runs there with the press still held. A gamepad steers to each of
// these points, which steps further frames, so its drag can outlast `seconds`.
void Hands::Drag(Vec2 from, Vec2 to, float seconds, const std::function<void()>& beforeRelease) {
    if (_device != InputDevice::Touchscreen)
        Hover(from);
    SetPressed(from, true);
    // At least one frame, or a very short hold would press and release with no frame between them.
    const int frames = std::max(Rig::Frames(seconds), 1);
    for (int frame = 1; frame <= frames; ++frame) {
        _rig.Step();
        if (from != to)
            MoveTo(Lerp(from, to, static_cast<float>(frame) / static_cast<float>(frames)));
    }
    if (beforeRelease)
        beforeRelease();
    SetPressed(to, false);
    _rig.Step(kSettleFrames);
}

void Hands::Pinch(float factor) {
    const Vec2 middle = _rig.ScreenSize() / 2.f;
    const auto place = [&](TouchPhase phase, float spread) {
        // Each finger starts an eighth of the screen's height from the middle. On a screen 1080
        // high that is 135 pixels, a gap of 270, and a factor of 2 widens it to 540.
        const Vec2 reach{spread * middle.y / 4.f, 0.f};
        Send(TouchEvent{0, phase, middle - reach});
        Send(TouchEvent{1, phase, middle + reach});
    };
    place(TouchPhase::Began, 1.f);
    _rig.Step(kSettleFrames);
    const int frames = Rig::Frames(kPinchSeconds);
    for (int frame = 1; frame <= frames; ++frame) {
        place(TouchPhase::Moved, Lerp(1.f, factor, static_cast<float>(frame) / static_cast<float>(frames)));
        _rig.Step();
    }
    _rig.Step();
    place(TouchPhase::Ended, factor);
    _rig.Step(kSettleFrames);
}

// 2.5 steps turn as 1, 1 and 0.5, and a negative count turns the other way; zero sends nothing but
// still steps a frame.
void Hands::Wheel(float steps) {
    // A notch a frame, as a real wheel turns.
    for (float left = steps; left != 0.f; left = MoveTowards(left, 0.f, 1.f)) {
        Send(WheelEvent{{0.f, std::clamp(left, -1.f, 1.f)}});
        _rig.Step();
    }
    _rig.Step();
}

void Hands::Press(Key key) {
    Send(KeyEvent{key, true});
    Send(KeyEvent{key, false});
    _rig.Step(kSettleFrames + 1);
}

void Hands::Press(PadButton button) {
    ConnectGamepad();
    Send(PadButtonEvent{button, true});
    _rig.Step(Rig::Frames(kTapSeconds));
    Send(PadButtonEvent{button, false});
    _rig.Step(kSettleFrames);
}

void Hands::Type(std::string text) {
    Send(TextEvent{std::move(text)});
    _rig.Step(kSettleFrames);
}

void Hands::Stick(Vec2 direction, float seconds) {
    ConnectGamepad();
    Send(PadStickEvent{PadStick::Left, direction});
    _rig.Step(Rig::Frames(seconds));
    Send(PadStickEvent{PadStick::Left, {}});
    _rig.Step();
}

std::string Hands::Fidget(RandomGenerator& random) {
    _rig.Running();
    // Braces evaluate from left to right, so x is drawn before y and a seed gives the same point
    // with any compiler.
    const auto anywhere = [&] { return Vec2{random.Value(), random.Value()} * _rig.ScreenSize(); };
    std::vector<PressTarget> targets = PressTargets::Current().Collect();
    std::erase_if(targets, [](const PressTarget& target) { return !target.Pressable; });
    const bool aimless = targets.empty() || random.Value() < 0.25f;
    const PressTarget* target = aimless ? nullptr : &targets[random.Range(0, static_cast<int>(targets.size()))];
    const Vec2 point = target ? target->Point : anywhere();
    const std::string where = target ? target->Id : fmt::format("{:.0f} {:.0f}", point.x, point.y);

    // The device is swapped for this one gesture only; `chosen` keeps the caller's device and is
    // put back at the end.
    const InputDevice chosen =
        std::exchange(_device, random.Value() < 0.5f ? InputDevice::Mouse : InputDevice::Touchscreen);
    const std::string_view device = _device == InputDevice::Mouse ? "mouse" : "touch";
    // The thresholds below are cumulative: under 65 taps, 65 to 71 holds, 72 to 81 drags, and so
    // on up to the plain wait from 97.
    const int roll = random.Range(0, 100);
    // Seconds for most gestures, halved for a drag or the stick, but the spread for a pinch, where
    // less than 1 brings the fingers together.
    const float amount = random.Range(0.1f, 2.f);
    std::string event;
    if (roll < 65) {
        Tap(point);
        event = fmt::format("{} tap {}", device, where);
    } else if (roll < 72) {
        Hold(point, amount);
        event = fmt::format("{} hold {} {:.2f}", device, where, amount);
    } else if (roll < 82) {
        const Vec2 to = anywhere();
        Drag(point, to, amount / 2.f);
        event = fmt::format("{} drag {} {:.0f} {:.0f} {:.2f}", device, where, to.x, to.y, amount / 2.f);
    } else if (roll < 85) {
        Pinch(amount);
        event = fmt::format("pinch {:.2f}", amount);
    } else if (roll < 88) {
        const int steps = random.Range(-3, 4);
        Wheel(static_cast<float>(steps));
        event = fmt::format("wheel {}", steps);
    } else if (roll < 91) {
        const auto key = static_cast<Key>(random.Range(0, static_cast<int>(Key::Count)));
        Press(key);
        event = fmt::format("key {}", EnumName(key));
    } else if (roll < 94) {
        const auto button = static_cast<PadButton>(random.Range(0, static_cast<int>(PadButton::Count)));
        Press(button);
        event = fmt::format("pad {}", EnumName(button));
    } else if (roll < 96) {
        const Vec2 direction = random.InsideUnitCircle();
        Stick(direction, amount / 2.f);
        event = fmt::format("stick {:.2f} {:.2f} {:.2f}", direction.x, direction.y, amount / 2.f);
    } else if (roll < 97) {
        Type("<size=99>é{0}");
        event = "type <size=99>é{0}";
    } else {
        _rig.Step(Rig::Frames(amount));
        event = fmt::format("wait {:.2f}", amount);
    }
    _device = chosen;
    return event;
}

void Hands::Send(InputEvent event) {
    // A press may be the one that quits the game; what is left of the gesture then goes nowhere.
    if (_rig.HasQuit())
        return;
    _rig.Running();
    Input::Current().Push(std::move(event));
}

void Hands::MoveTo(Vec2 point) {
    if (_device == InputDevice::Gamepad)
        Steer(point);
    else if (_device == InputDevice::Touchscreen)
        Send(TouchEvent{0, TouchPhase::Moved, point});
    else
        Send(MouseMoveEvent{point});
}

// Reads the cursor anew each frame and tilts the stick fully along what is left of the way. With
// 300 right and 400 down to go it sends (0.6, -0.8), as the stick's y runs against the screen's.
void Hands::Steer(Vec2 point) {
    for (int frames = Rig::Frames(kLongestSteerSeconds);; --frames) {
        _rig.Running();
        const Vec2 way = point - Input::Current().GetPointer().Position;
        if (way.Length() <= kSteerTolerancePixels)
            break;
        if (frames == 0)
            throw std::runtime_error("the stick does not bring the cursor there");
        Send(PadStickEvent{PadStick::Left, Vec2{way.x, -way.y}.Normalized()});
        _rig.Step();
    }
    // Centres the stick, which would otherwise stay tilted after arrival.
    Send(PadStickEvent{PadStick::Left, {}});
}

// Only a finger carries the point; mouse and gamepad press wherever the pointer already is, which
// is why Drag hovers first.
void Hands::SetPressed(Vec2 point, bool pressed) {
    if (_device == InputDevice::Gamepad) {
        ConnectGamepad();
        Send(PadButtonEvent{PadButton::South, pressed});
    } else if (_device == InputDevice::Touchscreen) {
        Send(TouchEvent{0, pressed ? TouchPhase::Began : TouchPhase::Ended, point});
    } else {
        Send(MouseButtonEvent{MouseButton::Left, pressed});
    }
}

void Hands::ConnectGamepad() {
    if (_rig.HasQuit())
        return;
    _rig.Running();
    if (!Input::Current().IsGamepadConnected()) {
        Send(PadConnectionEvent{true});
        // A frame passes before the caller's own pad event follows the connection.
        _rig.Step();
    }
}

} // namespace velmora::playtest

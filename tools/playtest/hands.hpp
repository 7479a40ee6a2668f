// A player's hands: gestures made of the same input events that the window sends, spread over real frames.
#pragma once

#include "engine/input/input_event.hpp"
#include "engine/math/random.hpp"
#include "engine/math/vector.hpp"
#include "playtest/rig.hpp"

#include <functional>
#include <string>

namespace velmora::playtest {

class Hands {
public:
    explicit Hands(Rig& rig) : _rig(rig) {}

    // The device that points and presses: the mouse until told otherwise.
    void Use(InputDevice device);

    void Hover(Vec2 point);
    void Tap(Vec2 point);
    void Hold(Vec2 point, float seconds);
    // What is given runs at the end of the drag, before the release: a screenshot of what is carried.
    void Drag(Vec2 from, Vec2 to, float seconds, const std::function<void()>& beforeRelease = {});
    // Two fingers about the middle of the screen; above 1 they spread.
    void Pinch(float factor);
    void Wheel(float steps);
    void Press(Key key);
    void Press(PadButton button);
    void Type(std::string text);
    void Stick(Vec2 direction, float seconds);

    // Does one thing at random, most of the time to something that can be pressed, and tells what it did.
    std::string Fidget(RandomGenerator& random);

private:
    void Send(InputEvent event);
    void MoveTo(Vec2 point);
    void Steer(Vec2 point);
    void SetPressed(Vec2 point, bool pressed);
    void ConnectGamepad();

    Rig& _rig;
    InputDevice _device = InputDevice::Mouse;
};

} // namespace velmora::playtest

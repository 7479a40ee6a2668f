// Turns the window's events into input events, and looks after the gamepads and their rumble.
#pragma once

#include "engine/base/event.hpp"
#include "engine/math/vector.hpp"

#include <memory>

union SDL_Event;

namespace velmora {

class Input;

class SdlInput {
public:
    explicit SdlInput(Input& input);
    ~SdlInput();

    // The two sizes differ on dense screens: the mouse reports points, the game works in pixels.
    void Translate(const SDL_Event& event, Vec2 windowPoints, Vec2 windowPixels);
    // Once a frame: shows or hides the on-screen keyboard.
    void Update();

private:
    class Gamepads;

    Input& _input;
    std::unique_ptr<Gamepads> _gamepads;
    Subscription _onPulse;
};

} // namespace velmora

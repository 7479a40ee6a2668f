// The game's action maps, with each action under its own name.
#pragma once

#include "engine/input/input_actions.hpp"

namespace velmora {

class GameInput {
    InputActionAsset _asset;

public:
    struct Actions {
        InputActionMap& Map;

        void Enable() const { Map.Enable(); }
        void Disable() const { Map.Disable(); }
        bool IsEnabled() const { return Map.IsEnabled(); }
    };

    struct PlayerActions : Actions {
        InputAction& Move = Map["Move"];
        InputAction& Look = Map["Look"];
        InputAction& Fire = Map["Fire"];
    };
    struct BaseUIActions : Actions {
        InputAction& Navigate = Map["Navigate"];
        InputAction& Submit = Map["Submit"];
        InputAction& Cancel = Map["Cancel"];
        InputAction& Point = Map["Point"];
        InputAction& Click = Map["Click"];
        InputAction& ScrollWheel = Map["ScrollWheel"];
        InputAction& MiddleClick = Map["MiddleClick"];
        InputAction& RightClick = Map["RightClick"];
        InputAction& TrackedDevicePosition = Map["TrackedDevicePosition"];
        InputAction& TrackedDeviceOrientation = Map["TrackedDeviceOrientation"];
    };
    struct GameplayActions : Actions {
        InputAction& Escape = Map["Escape"];
        InputAction& Click = Map["Click"];
        InputAction& Scroll = Map["Scroll"];
        InputAction& Scroll_Click = Map["Scroll_Click"];
        InputAction& BulkPurchase = Map["BulkPurchase"];
    };
    struct CursorActions : Actions {
        InputAction& Point = Map["Point"];
        InputAction& Move = Map["Move"];
    };
    struct ClickActions : Actions {
        InputAction& Click = Map["Click"];
    };

    // Every map starts disabled.
    GameInput();

    const PlayerActions Player{{_asset["Player"]}};
    const BaseUIActions BaseUI{{_asset["BaseUI"]}};
    // "Game input": the map that InputManager switches.
    const GameplayActions Gameplay{{_asset["Gameplay"]}};
    const CursorActions Cursor{{_asset["Cursor"]}};
    // Advances story and credits panels.
    const ClickActions UI{{_asset["UI"]}};
    // What a tutorial panel waits for while the Gameplay map is off.
    const ClickActions Tutorial{{_asset["Tutorial"]}};
};

} // namespace velmora

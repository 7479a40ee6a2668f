// The game's action maps, with each action under its own name.
#pragma once

#include "engine/input/input_actions.hpp"

#include <string_view>

namespace velmora {

class GameInput {
    InputActionAsset _asset;

public:
    struct Actions {
        InputActionMap& Map;

        InputActionMap& Get() const { return Map; }
        void Enable() const { Map.Enable(); }
        void Disable() const { Map.Disable(); }
        bool IsEnabled() const { return Map.IsEnabled(); }
    };

    // Never enabled: nothing in the game reads it.
    struct PlayerActions : Actions {
        InputAction& Move = Map["Move"];
        InputAction& Look = Map["Look"];
        InputAction& Fire = Map["Fire"];
    };
    // Never enabled as a whole.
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
    // The cursor's screen position, and its stick motion.
    struct CursorActions : Actions {
        InputAction& Point = Map["Point"];
        InputAction& Move = Map["Move"];
    };
    // Advances story and credits panels.
    struct UIActions : Actions {
        InputAction& Click = Map["Click"];
    };
    // What a tutorial panel waits for while the Gameplay map is off.
    struct TutorialActions : Actions {
        InputAction& Click = Map["Click"];
    };

    // Every map starts disabled. Throws when the asset lacks a map or an action named here.
    GameInput();
    GameInput(const GameInput&) = delete;
    GameInput& operator=(const GameInput&) = delete;

    const PlayerActions Player{{_asset["Player"]}};
    const BaseUIActions BaseUI{{_asset["BaseUI"]}};
    // "Game input": the map that InputManager switches.
    const GameplayActions Gameplay{{_asset["Gameplay"]}};
    const CursorActions Cursor{{_asset["Cursor"]}};
    const UIActions UI{{_asset["UI"]}};
    const TutorialActions Tutorial{{_asset["Tutorial"]}};

    const InputActionAsset& Asset() const { return _asset; }
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) {
        return _asset.FindAction(nameOrId, throwIfNotFound);
    }

    const InputControlScheme& MouseKeyboardScheme() const { return Scheme("Mouse&Keyboard"); }
    const InputControlScheme& ControllerScheme() const { return Scheme("Controller"); }
    const InputControlScheme& TouchScheme() const { return Scheme("Touch"); }

private:
    const InputControlScheme& Scheme(std::string_view name) const;
};

} // namespace velmora

// Owns the game's input actions and is the one switch for game input, which is the Gameplay map.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "core/input/game_input.hpp"
#include "engine/base/event.hpp"

#include <optional>

namespace velmora {

class InputManager : public ManagerSingleton<InputManager>, public IInitializable {
public:
    using ManagerSingleton::ManagerSingleton;

    void Initialize() override { GetGameInput(); }

    // Made by Initialize, or on first use before it.
    // Listen(InputManager::Instance().GetGameInput().Gameplay.Escape.OnPerformed, ...)
    GameInput& GetGameInput();

    // Switches and notifies every time, changed or not.
    void SetGameInputEnabled(bool isEnabled);
    // The last value given to SetGameInputEnabled, even if the map has been switched directly since.
    bool IsEnabled() const { return _isEnabled; }

    Event<bool> OnInputActivenessChanged;

private:
    std::optional<GameInput> _gameInput;
    bool _isEnabled = false;
};

} // namespace velmora

/*
 * Builds the GameInput on first request and switches its Gameplay map.
 */
#include "core/input/input_manager.hpp"

namespace velmora {

GameInput& InputManager::GetGameInput() {
    return _gameInput ? *_gameInput : _gameInput.emplace();
}

void InputManager::SetGameInputEnabled(bool isEnabled) {
    if (isEnabled)
        GetGameInput().Gameplay.Enable();
    else
        GetGameInput().Gameplay.Disable();
    // Stored before the event, so a listener calling IsEnabled() reads the new value.
    _isEnabled = isEnabled;
    OnInputActivenessChanged(isEnabled);
}

} // namespace velmora

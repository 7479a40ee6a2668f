#include "characters/cursor/cursor_behavior.hpp"

#include "core/input/input_manager.hpp"

namespace velmora {

void CursorBehavior::Initialize() {
    if (!_hoverPresenter)
        _hoverPresenter = std::make_unique<HoverPresenter>();
    _isHoveringActive = InputManager::Instance().IsEnabled();
    Listen(InputManager::Instance().OnInputActivenessChanged, [this](bool isEnabled) {
        _isHoveringActive = isEnabled;
        if (!isEnabled)
            SwitchCursorState(CursorState::OnUI);
    });
}

} // namespace velmora

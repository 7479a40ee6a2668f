/*
 * Opens confirmation windows and keeps game input off until the last of them has closed.
 * ShowWarning notes the input setting, hooks the window's events and opens it; the window's
 * closing then leads to DialogClosed, which restores the setting. The separate hold lets a caller
 * switch off input and hover for longer than one window's life.
 */
#include "core/dialogs/warning_window_manager.hpp"

#include "core/framework/services_above.hpp"
#include "core/input/input_manager.hpp"

namespace velmora {

// Pair each call with one GiveBack: a second Take in between would note the switched-off state as
// the one to restore.
void InputAndHoverHold::Take() {
    InputManager& input = InputManager::Instance();
    _wasInputEnabled = input.IsEnabled();
    if (IGameCursor* cursor = Provided<IGameCursor>::Find()) {
        _wasHoverActive = cursor->IsHoveringActive();
        cursor->SetHoverPresenterActiveness(false);
    }
    input.SetGameInputEnabled(false);
}

void InputAndHoverHold::GiveBack() const {
    InputManager::Instance().SetGameInputEnabled(_wasInputEnabled);
    if (IGameCursor* cursor = Provided<IGameCursor>::Find())
        cursor->SetHoverPresenterActiveness(_wasHoverActive);
}

ModalWindow& WarningWindowManager::ShowWarning(std::string title, std::string message, std::function<void()> onConfirm,
                                               std::function<void()> onCancel,
                                               const ModalWindowTemplate* overrideWindow) {
    ModalWindow& window = ModalWindow::Create(overrideWindow ? *overrideWindow : _modalWindowTemplate);
    if (!title.empty())
        window.SetTitle(std::move(title));
    if (!message.empty())
        window.SetText(std::move(message));
    if (IGameCursor* cursor = Provided<IGameCursor>::Find())
        cursor->SwitchCursorState(CursorState::OnUI);

    // Only the first of overlapping dialogs sees the player's own setting; the others would see it off.
    InputManager& input = InputManager::Instance();
    if (OpenDialogCount() == 0)
        _inputEnabled = input.IsEnabled();
    _openWindows.emplace_back(window);
    input.SetGameInputEnabled(false);
    window.UpdateUI();

    // Shared by both listeners, since a template may keep the window open after a press, and a
    // second press must not run a callback again.
    auto fired = std::make_shared<bool>(false);
    window.Listen(window.OnConfirm, [fired, onConfirm = std::move(onConfirm)] {
        if (!std::exchange(*fired, true) && onConfirm)
            onConfirm();
    });
    window.Listen(window.OnCancel, [fired, onCancel = std::move(onCancel)] {
        if (!std::exchange(*fired, true) && onCancel)
            onCancel();
    });
    // Held by the window: a manager that is gone by then restores nothing.
    window.Listen(window.OnClose, [manager = Handle<WarningWindowManager>(*this), &window] {
        if (manager)
            manager->DialogClosed(window);
    });
    // Comes after the listeners are in place, so that no press or closing goes unheard.
    window.Open();
    return window;
}

int WarningWindowManager::OpenDialogCount() const {
    std::erase_if(_openWindows, std::logical_not());
    return static_cast<int>(_openWindows.size());
}

// A window that is no longer in the list changes nothing. With two open, closing either leaves a
// count of 1 and input stays off; closing the other restores it.
void WarningWindowManager::DialogClosed(const ModalWindow& window) {
    const auto before = _openWindows.size();
    std::erase(_openWindows, &window);
    if (before != _openWindows.size() && OpenDialogCount() == 0)
        InputManager::Instance().SetGameInputEnabled(_inputEnabled);
}

} // namespace velmora

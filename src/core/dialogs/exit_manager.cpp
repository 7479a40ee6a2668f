#include "core/dialogs/exit_manager.hpp"

#include "characters/cursor/cursor_behavior.hpp"
#include "core/dialogs/warning_window_manager.hpp"
#include "core/input/input_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/utility/vlog.hpp"
#include "engine/engine.hpp"

namespace velmora {

void ExitManager::ShowExitWarning(std::function<void()> onConfirm, std::function<void()> onCancel) {
    if (_isShowingExitWarning)
        return;
    _isShowingExitWarning = true;
    Start(RunExitFlow(std::move(onConfirm), std::move(onCancel)));
}

Task<> ExitManager::RunExitFlow(std::function<void()> onConfirm, std::function<void()> onCancel) {
    _hasRecordedInput = false;
    try {
        LocalDataService& store = Service<LocalDataService>();
        co_await store.SaveAll();
        co_await store.SyncAllToCloud();

        _wasInputEnabled = InputManager::Instance().IsEnabled();
        CursorBehavior& cursor = CursorBehavior::Instance();
        _wasHoverActive = cursor.IsHoveringActive();
        _hasRecordedInput = true;
        if (HoverPresenter* hover = cursor.GetHoverPresenter())
            hover->SetActiveness(false);
        InputManager::Instance().SetGameInputEnabled(false);

        _onConfirm = std::move(onConfirm);
        _onCancel = std::move(onCancel);
        WarningWindowManager::Instance().ShowWarning(
            {}, {}, [this] { OnConfirmExit(); }, [this] { OnCancelExit(); }, &_warningWindowTemplate);
    } catch (const std::exception& error) {
        VLog::LogError(std::string("ExitManager: Error during exit flow: ") + error.what());
        _isShowingExitWarning = false;
        // Otherwise the player is left with a game that no longer answers.
        if (_hasRecordedInput)
            RestoreInputAndHover();
    }
}

void ExitManager::OnConfirmExit() {
    if (_onConfirm)
        _onConfirm();
    Engine::Current().RequestQuit();
}

void ExitManager::OnCancelExit() {
    _isShowingExitWarning = false;
    RestoreInputAndHover();
    if (_onCancel)
        _onCancel();
}

void ExitManager::RestoreInputAndHover() const {
    InputManager::Instance().SetGameInputEnabled(_wasInputEnabled);
    if (HoverPresenter* hover = CursorBehavior::Instance().GetHoverPresenter())
        hover->SetActiveness(_wasHoverActive);
}

} // namespace velmora

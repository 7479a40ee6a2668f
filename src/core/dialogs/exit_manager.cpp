/*
 * Saves locally and to the cloud, then switches floor input off and asks whether to quit. The
 * showing flag goes up before the saving starts, so a second request in that time is dropped. It
 * comes down on cancel or a caught error; confirming leaves it up and requests the quit.
 */
#include "core/dialogs/exit_manager.hpp"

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

        // Taken only after the saving, so that a failure there has no input to restore.
        _floorHold.Take();
        _hasRecordedInput = true;

        _onConfirm = std::move(onConfirm);
        _onCancel = std::move(onCancel);
        WarningWindowManager::Instance().ShowWarning(
            {}, {}, [this] { OnConfirmExit(); }, [this] { OnCancelExit(); }, &_warningWindowTemplate);
    } catch (const std::exception& error) {
        VLog::LogError(std::string("ExitManager: Error during exit flow: ") + error.what());
        _isShowingExitWarning = false;
        // Otherwise the player is left with a game that no longer answers.
        if (_hasRecordedInput)
            _floorHold.GiveBack();
    }
}

void ExitManager::OnConfirmExit() {
    if (_onConfirm)
        _onConfirm();
    Engine::Current().RequestQuit();
}

void ExitManager::OnCancelExit() {
    _isShowingExitWarning = false;
    // With no other dialog open, ShowWarning noted input as already off, so closing the window
    // does not bring it back; this does.
    _floorHold.GiveBack();
    if (_onCancel)
        _onCancel();
}

} // namespace velmora

// The quit flow: save, ask, then quit.
#pragma once

#include "core/dialogs/modal_window.hpp"
#include "core/dialogs/warning_window_manager.hpp"
#include "core/framework/manager_singleton.hpp"
#include "engine/tasks/task.hpp"

#include <functional>
#include <utility>

namespace velmora {

class ExitManager : public ManagerSingleton<ExitManager> {
public:
    using ManagerSingleton::ManagerSingleton;

    // Does nothing while a quit flow runs or its dialog is open.
    void ShowExitWarning(std::function<void()> onConfirm = {}, std::function<void()> onCancel = {});
    bool IsShowingExitWarning() const { return _isShowingExitWarning; }
    void SetWarningWindowTemplate(ModalWindowTemplate windowTemplate) {
        _warningWindowTemplate = std::move(windowTemplate);
    }

    // What the dialog's two buttons do.
    void OnConfirmExit();
    void OnCancelExit();

private:
    Task<> RunExitFlow(std::function<void()> onConfirm, std::function<void()> onCancel);

    ModalWindowTemplate _warningWindowTemplate{.Name = "ExitDialog",
                                               .TitleKey = "Dialog.Exit.Title",
                                               .MessageKey = "Dialog.Exit.Message",
                                               .ConfirmKey = "Dialog.Exit.Confirm",
                                               .CancelKey = "Dialog.Exit.Cancel",
                                               .Portrait = "tutorial/otis_asleep",
                                               .ConfirmSkin = "button.danger"};
    std::function<void()> _onConfirm;
    std::function<void()> _onCancel;
    InputAndHoverHold _floorHold;
    // Once they are recorded, a failure can give them back.
    bool _hasRecordedInput = false;
    bool _isShowingExitWarning = false;
};

} // namespace velmora

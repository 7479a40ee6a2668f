// Wipes the player's progress after a confirmation, and returns to the menu behind the loading curtain.
#pragma once

#include "core/dialogs/modal_window.hpp"
#include "core/dialogs/warning_window_manager.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/reset/resettable_entity.hpp"
#include "engine/base/handle.hpp"
#include "engine/tasks/task.hpp"

#include <functional>
#include <utility>
#include <vector>

namespace velmora {

class LoadingPanelProcessor;

class DataResetManager : public ManagerSingleton<DataResetManager> {
public:
    using ManagerSingleton::ManagerSingleton;

    // Register(*this). Registering twice changes nothing.
    void Register(Handle<IResettableEntity> entity);
    void Unregister(const IResettableEntity& entity);

    // Asks first; game input and hover stay off until the player answers.
    void ShowWarning(std::function<void()> onConfirm = {}, std::function<void()> onCancel = {});
    // What the dialog's two buttons do.
    void OnConfirmReset();
    void OnCancelReset();

    // Empty once the curtain has lifted.
    Handle<LoadingPanelProcessor> LoadingPanel() const { return _loadingPanelInstance; }
    void SetWarningWindowTemplate(ModalWindowTemplate windowTemplate) {
        _warningWindowTemplate = std::move(windowTemplate);
    }

    static constexpr float kMenuDelaySeconds = 1.f;

private:
    Task<> ApplyReset();
    void ResetEntities();

    ModalWindowTemplate _warningWindowTemplate{.Name = "ResetDialog",
                                               .TitleKey = "Dialog.Reset.Title",
                                               .MessageKey = "Dialog.Reset.Message",
                                               .ConfirmKey = "Dialog.Reset.Confirm",
                                               .CancelKey = "Dialog.Reset.Cancel",
                                               .Portrait = "tutorial/otis_worried",
                                               .ConfirmSkin = "button.danger"};
    std::vector<Handle<IResettableEntity>> _resettableEntities;
    std::function<void()> _onConfirm;
    std::function<void()> _onCancel;
    Handle<LoadingPanelProcessor> _loadingPanelInstance;
    InputAndHoverHold _floorHold;
};

} // namespace velmora

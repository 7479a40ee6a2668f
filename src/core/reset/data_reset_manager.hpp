// Wipes the player's progress after a confirmation, and returns to the menu behind the loading curtain.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "core/reset/resettable_entity.hpp"

namespace velmora {

class DataResetManager : public ManagerSingleton<DataResetManager> {
public:
    using ManagerSingleton::ManagerSingleton;

    // Register(*this). Registering twice changes nothing.
    void Register(Handle<IResettableEntity> entity);
    void Unregister(const IResettableEntity& entity);

    void ShowWarning(std::function<void()> onConfirm = {}, std::function<void()> onCancel = {});
    // What the dialog's two buttons do.
    void OnConfirmReset();
    void OnCancelReset();

private:
    Task<> ApplyReset();
    void ResetEntities();

    std::vector<Handle<IResettableEntity>> _resettableEntities;
    std::function<void()> _onConfirm;
    std::function<void()> _onCancel;
    bool _wasInputEnabled = false;
    bool _wasHoverActive = false;
};

} // namespace velmora

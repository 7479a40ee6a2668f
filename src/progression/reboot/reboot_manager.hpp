// Runs the prestige reboot: its skill-tree panel and the listeners that a reboot clears.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "core/reboot/reboot_listener.hpp"

namespace velmora {

class RebootManager : public ManagerSingleton<RebootManager> {
public:
    using ManagerSingleton::ManagerSingleton;

    // Registering twice changes nothing.
    void RegisterResettableComponent(Handle<IRebootListener> listener);
    void UnregisterResettableComponent(const IRebootListener& listener);
    // In registration order.
    const std::vector<Handle<IRebootListener>>& ResettableComponents() const { return _resettableComponents; }
    // The walk that carries a reboot out, once the player has chosen to: OnRebootReset on every listener.
    void ResetListeners();

    // Hides and locks the HUD and shows the skill tree; a preview does not reboot.
    void OpenRebootPanel(bool isPreviewing);
    void CloseRebootPanel();
    bool IsPanelActive() const { return _isPanelActive; }

    Event<bool> OnPanelActivationChanged;
    // At the end of a reboot, once every listener has been reset.
    Event<> OnRebootTriggered;

private:
    std::vector<Handle<IRebootListener>> _resettableComponents;
    bool _isPanelActive = false;
};

} // namespace velmora

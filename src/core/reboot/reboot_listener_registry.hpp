// The listeners that a prestige reboot walks. The managers of the floor register here from their own initialization,
// before the prestige loop above them exists; RebootManager walks the list.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "core/reboot/reboot_listener.hpp"

#include <vector>

namespace velmora {

class RebootListenerRegistry : public ManagerSingleton<RebootListenerRegistry> {
public:
    using ManagerSingleton::ManagerSingleton;

    // Registering twice changes nothing.
    void RegisterResettableComponent(Handle<IRebootListener> listener);
    void UnregisterResettableComponent(const IRebootListener& listener);
    // In registration order.
    const std::vector<Handle<IRebootListener>>& ResettableComponents() const { return _resettableComponents; }

private:
    std::vector<Handle<IRebootListener>> _resettableComponents;
};

} // namespace velmora

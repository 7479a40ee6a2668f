/*
 * Holds the listener handles free of duplicates and in registration order, so a walk reaches a
 * listener once however often it registered.
 */
#include "core/reboot/reboot_listener_registry.hpp"

#include <algorithm>

namespace velmora {

void RebootListenerRegistry::RegisterResettableComponent(Handle<IRebootListener> listener) {
    if (std::ranges::count(_resettableComponents, listener) == 0)
        _resettableComponents.push_back(std::move(listener));
}

void RebootListenerRegistry::UnregisterResettableComponent(const IRebootListener& listener) {
    std::erase(_resettableComponents, &listener);
}

} // namespace velmora

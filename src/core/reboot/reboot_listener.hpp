// How a part of the game takes part in a prestige reboot. Listeners register with RebootManager.
#pragma once

#include "engine/base/handle.hpp"

#include <algorithm>
#include <vector>

namespace velmora {

class IRebootListener {
public:
    virtual ~IRebootListener() = default;

    // Before the player sees the skill tree.
    virtual void OnEnteredReboot() {}
    // After the player's Continue.
    virtual void OnRebootReset() {}
    // Lower runs first, in both calls.
    virtual int GetRebootResetPriority() const { return 0; }
};

// The order of both walks: a snapshot, so that a listener may unregister itself on the way, sorted stably so that
// equal priorities keep registration order. Listeners that are gone are left out.
inline std::vector<Handle<IRebootListener>> RebootWalkOrder(std::vector<Handle<IRebootListener>> listeners) {
    std::erase_if(listeners, [](const Handle<IRebootListener>& listener) { return !listener; });
    std::ranges::stable_sort(listeners, {}, [](const auto& listener) { return listener->GetRebootResetPriority(); });
    return listeners;
}

} // namespace velmora

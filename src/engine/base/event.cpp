/*
 * Adds a listener by building a new list and ends listeners by clearing their flag, so a list that
 * a dispatch is walking never changes under it.
 */
#include "engine/base/event.hpp"

#include <algorithm>
#include <utility>

namespace velmora::detail {

void EventBase::Clear() {
    if (const auto listeners = std::exchange(_listeners, nullptr))
        for (const auto& listener : *listeners)
            listener->connected = false;
}

bool EventBase::HasListeners() const {
    return _listeners && std::ranges::any_of(*_listeners, &Listener::connected);
}

Subscription EventBase::Add(std::shared_ptr<Listener> listener) const {
    auto listeners = std::make_shared<Listeners>();
    // Disconnected listeners are left out of the copy here.
    if (_listeners)
        std::ranges::copy_if(*_listeners, std::back_inserter(*listeners), &Listener::connected);
    listeners->push_back(listener);
    _listeners = std::move(listeners);
    return Subscription(listener);
}

} // namespace velmora::detail

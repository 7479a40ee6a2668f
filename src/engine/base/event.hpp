// A list of listeners that may be changed, or destroyed, from inside its own dispatch.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora {
namespace detail {

struct Listener {
    bool connected = true;
};

} // namespace detail

// Unsubscribes when dropped. It may outlive its event.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::weak_ptr<detail::Listener> listener) : _listener(std::move(listener)) {}
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _listener = std::move(other._listener);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (const auto listener = _listener.lock())
            listener->connected = false;
        _listener.reset();
    }

    explicit operator bool() const {
        const auto listener = _listener.lock();
        return listener && listener->connected;
    }

private:
    std::weak_ptr<detail::Listener> _listener;
};

namespace detail {

// The part of an event that does not depend on its arguments.
class EventBase {
public:
    EventBase() = default;
    EventBase(EventBase&&) noexcept = default;
    EventBase& operator=(EventBase&&) = delete;
    ~EventBase() { Clear(); }

    void Clear();
    bool HasListeners() const;

protected:
    using Listeners = std::vector<std::shared_ptr<Listener>>;

    Subscription Add(std::shared_ptr<Listener> listener) const;

    // Replaced, never changed in place, so a dispatch holds on to the list it began with at no cost.
    mutable std::shared_ptr<const Listeners> _listeners;
};

} // namespace detail

// Listeners run in subscription order; one added in mid-dispatch hears only the next event.
template <class... Args>
class Event : public detail::EventBase {
public:
    // The callback takes the event's arguments, or none.
    template <class Callback>
    Subscription Subscribe(Callback callback) const {
        if constexpr (std::is_invocable_v<Callback&, Args&...>)
            return Connect(std::move(callback));
        else
            return Connect([callback = std::move(callback)](Args...) mutable { callback(); });
    }

    void Invoke(Args... args) const {
        if (const auto listeners = _listeners)
            for (const auto& listener : *listeners)
                if (listener->connected)
                    static_cast<Slot&>(*listener).callback(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Slot : detail::Listener {
        std::function<void(Args...)> callback;
    };

    Subscription Connect(std::function<void(Args...)> callback) const {
        auto slot = std::make_shared<Slot>();
        slot->callback = std::move(callback);
        return Add(std::move(slot));
    }
};

} // namespace velmora

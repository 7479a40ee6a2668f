// An observable value that tells its observers when it changes. It is saved as the bare value.
#pragma once

#include "engine/base/event.hpp"

#include <type_traits>
#include <utility>

namespace velmora {

template <class T>
class BindableProperty {
public:
    BindableProperty(T defaultValue = {}) : _value(std::move(defaultValue)) {}
    // Copies carry the value only: observers stay with the property that they subscribed to.
    BindableProperty(const BindableProperty& other) : _value(other._value) {}
    BindableProperty& operator=(const BindableProperty& other) {
        SetValue(other._value);
        return *this;
    }

    const T& Value() const { return _value; }
    void SetValue(T value) {
        if (IsHeld(value))
            return;
        _value = std::move(value);
        _changed(_value);
    }

    // The observer takes the value or nothing, and hears the current value at once.
    template <class Observer>
    Subscription Subscribe(Observer observer) const {
        Subscription subscription = _changed.Subscribe(observer);
        if constexpr (std::is_invocable_v<Observer&, const T&>)
            observer(_value);
        else
            observer();
        return subscription;
    }

    void Read(const auto& node) { SetValue(node.template As<T>()); }
    void Write(auto& writer) const { writer.Value(_value); }

private:
    bool IsHeld(const T& value) const {
        if constexpr (std::is_floating_point_v<T>)
            if (value != value && _value != _value)
                return true;
        return value == _value;
    }

    T _value;
    Event<const T&> _changed;
};

} // namespace velmora
